#pragma once

#include "base/Clock.h"
#include "predict/RouletteBoard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>

// One call that a run made on its board. Entries compare by what was called with
// which values; the time stamp is kept beside them for timing checks.
struct BoardCall {
    enum class Kind {
        ReadBorder,     // index disc, value the colour read
        SetBorder,      // index disc, value colour
        SetFill,        // index disc, value colour
        SetStyles,      // index disc, value fill style, extra border style
        RepaintDisc,    // index disc
        SetResultText,  // index box, text
        RepaintResult,  // index box
        SetLuckyText,   // text
        SetEnabled,     // index control, value 1 enabled / 0 disabled
        ReadMode,       // value 1 fully automatic
        ReadWeights,
    };

    Kind kind = Kind::ReadMode;
    int index = -1;
    qint64 value = 0;
    qint64 extra = 0;
    QString text;
    qint64 atNs = -1;  // monotonic time of the call; not compared

    static BoardCall make(Kind kind, int index = -1, qint64 value = 0, qint64 extra = 0, const QString& text = {})
    {
        BoardCall call;
        call.kind = kind;
        call.index = index;
        call.value = value;
        call.extra = extra;
        call.text = text;
        return call;
    }
    static BoardCall readBorder(int disc, quint32 color) { return make(Kind::ReadBorder, disc, color); }
    static BoardCall border(int disc, quint32 color) { return make(Kind::SetBorder, disc, color); }
    static BoardCall fill(int disc, quint32 color) { return make(Kind::SetFill, disc, color); }
    static BoardCall styles(int disc, FillStyle fill, BorderStyle border)
    {
        return make(Kind::SetStyles, disc, static_cast<int>(fill), static_cast<int>(border));
    }
    static BoardCall repaint(int disc) { return make(Kind::RepaintDisc, disc); }
    static BoardCall result(int box, const QString& text) { return make(Kind::SetResultText, box, 0, 0, text); }
    static BoardCall repaintBox(int box) { return make(Kind::RepaintResult, box); }
    static BoardCall lucky(const QString& text) { return make(Kind::SetLuckyText, -1, 0, 0, text); }
    static BoardCall enable(RouletteBoard::Control control, bool enabled)
    {
        return make(Kind::SetEnabled, static_cast<int>(control), enabled ? 1 : 0);
    }
    static BoardCall mode(bool automatic) { return make(Kind::ReadMode, -1, automatic ? 1 : 0); }
    static BoardCall weights() { return make(Kind::ReadWeights); }

    bool isRead() const { return kind == Kind::ReadBorder || kind == Kind::ReadMode || kind == Kind::ReadWeights; }

    QString describe() const
    {
        static constexpr std::array kNames{"ReadBorder", "SetBorder", "SetFill", "SetStyles",
                                           "RepaintDisc", "SetResultText", "RepaintResult", "SetLuckyText",
                                           "SetEnabled", "ReadMode", "ReadWeights"};
        return QStringLiteral("%1(%2, 0x%3, %4, \"%5\") @%6ns")
            .arg(QString::fromLatin1(kNames[static_cast<std::size_t>(kind)]))
            .arg(index)
            .arg(value, 0, 16)
            .arg(extra)
            .arg(text)
            .arg(atNs);
    }

    friend bool operator==(const BoardCall& a, const BoardCall& b)
    {
        return a.kind == b.kind && a.index == b.index && a.value == b.value && a.extra == b.extra
            && a.text == b.text;
    }
};

// Lets QCOMPARE print entries; QTest frees the text with delete[].
inline char* toString(const BoardCall& call)
{
    return qstrdup(call.describe().toUtf8().constData());
}

// A frame that a run showed: where it stands among the calls (the number of calls
// made before it), when, and which discs and result boxes it drew.
struct BoardFrame {
    qsizetype afterCalls = 0;
    qint64 atNs = -1;
    QList<int> discs;  // in the order they were asked for, repeats kept
    QList<int> boxes;
};

// A board without a window: keeps the state that a run can read back and records
// every call in order. It starts as the main window does after its load. Frames
// are recorded apart from the calls, with the repaints that each one drew.
class RecordingBoard final : public RouletteBoard {
public:
    // With a clock, every entry is stamped with its monotonic time.
    explicit RecordingBoard(const Clock* clock = nullptr) : m_clock(clock)
    {
        m_border.fill(kBlue);
        m_fill.fill(kBlue);
        m_enabled.fill(true);
        for (int box = 0; box < kResultBoxes; ++box)
            m_results[static_cast<std::size_t>(box)] = resultStartText(box);
    }

    quint32 discBorderColor(int disc) const override
    {
        const quint32 color = m_border.at(slotOf(disc));
        record(BoardCall::readBorder(disc, color));
        return color;
    }
    void setDiscBorderColor(int disc, quint32 color) override
    {
        m_border.at(slotOf(disc)) = color;
        record(BoardCall::border(disc, color));
    }
    void setDiscFillColor(int disc, quint32 color) override
    {
        m_fill.at(slotOf(disc)) = color;
        record(BoardCall::fill(disc, color));
    }
    void setDiscStyles(int disc, FillStyle fillStyle, BorderStyle borderStyle) override
    {
        record(BoardCall::styles(disc, fillStyle, borderStyle));
    }
    void repaintDisc(int disc) override
    {
        static_cast<void>(m_border.at(slotOf(disc)));
        m_pending.discs.append(disc);
        record(BoardCall::repaint(disc));
    }
    void setResultText(int box, const QString& text) override
    {
        m_results.at(static_cast<std::size_t>(box)) = text;
        record(BoardCall::result(box, text));
    }
    void repaintResult(int box) override
    {
        static_cast<void>(m_results.at(static_cast<std::size_t>(box)));
        m_pending.boxes.append(box);
        record(BoardCall::repaintBox(box));
    }
    void showFrame() override
    {
        BoardFrame frame = std::exchange(m_pending, BoardFrame{});
        if (!m_recording)
            return;
        frame.afterCalls = m_calls.size();
        frame.atNs = m_clock ? m_clock->monotonicNs() : -1;
        m_frames.append(std::move(frame));
        if (m_drawing)
            m_drawing();
    }
    void setLuckyText(const QString& text) override
    {
        m_lucky = text;
        record(BoardCall::lucky(text));
    }
    void setControlEnabled(Control control, bool enabled) override
    {
        m_enabled.at(static_cast<std::size_t>(control)) = enabled;
        record(BoardCall::enable(control, enabled));
    }
    bool isFullyAutomatic() const override
    {
        record(BoardCall::mode(m_automatic));
        return m_automatic;
    }
    WeightChoices weights() const override
    {
        record(BoardCall::weights());
        return m_weights;
    }

    // Setup and inspection.
    void setFullyAutomatic(bool automatic) { m_automatic = automatic; }
    void setWeights(const WeightChoices& weights) { m_weights = weights; }
    void setRecording(bool on) { m_recording = on; }
    quint32 border(int disc) const { return m_border.at(slotOf(disc)); }
    quint32 fill(int disc) const { return m_fill.at(slotOf(disc)); }
    QString result(int box) const { return m_results.at(static_cast<std::size_t>(box)); }
    QString lucky() const { return m_lucky; }
    bool isEnabled(Control control) const { return m_enabled.at(static_cast<std::size_t>(control)); }
    const QList<BoardCall>& calls() const { return m_calls; }
    const QList<BoardFrame>& frames() const { return m_frames; }
    // Repaints asked for since the last frame.
    const BoardFrame& pendingFrame() const { return m_pending; }
    // Runs after each frame is recorded, as the time a real window takes to draw it.
    void setFrameDrawing(std::function<void()> drawing) { m_drawing = std::move(drawing); }
    void clear()
    {
        m_calls.clear();
        m_frames.clear();
    }

private:
    static constexpr int kControls = 8;

    static std::size_t slotOf(int disc) { return static_cast<std::size_t>(disc); }
    void record(BoardCall call) const
    {
        if (!m_recording)
            return;
        call.atNs = m_clock ? m_clock->monotonicNs() : -1;
        m_calls.append(std::move(call));
    }

    const Clock* m_clock = nullptr;
    std::array<quint32, kDiscCount> m_border{};
    std::array<quint32, kDiscCount> m_fill{};
    std::array<QString, kResultBoxes> m_results{};
    QString m_lucky = QString::fromUtf16(kLuckyStartText);
    std::array<bool, kControls> m_enabled{};
    bool m_automatic = false;  // the window starts in manual mode
    WeightChoices m_weights{0, 1, 1, 0};  // the window's start selections
    bool m_recording = true;
    mutable QList<BoardCall> m_calls;
    QList<BoardFrame> m_frames;
    BoardFrame m_pending;
    std::function<void()> m_drawing;
};
