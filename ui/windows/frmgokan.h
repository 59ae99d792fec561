#pragma once

#include "toolkit/AppServices.h"

#include "ui/windows/FixedDialog.h"

class QPlainTextEdit;
class QPushButton;

// Western years against Japanese era years, 1901 to 2002. The text box stays editable,
// but what is typed there goes nowhere and is gone at the next opening.
class frmgokan : public FixedDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 6345;
    static constexpr int kClientHeightTwips = 8475;
    static constexpr char16_t kTitle[] = u"西暦和暦互換表";

    explicit frmgokan(const AppServices& services, QWidget* parent = nullptr);
    ~frmgokan() override;

private:
    void onLoad();
    void onCloseClicked();
    // Screen readers read the row at the cursor with its eras, by the box's
    // description: most rows show bare numbers.
    void describeCursorRow();

    // Member         object name
    // m_tableBox     Text1
    // m_closeButton  Command1
    AppServices m_services;
    QPlainTextEdit* m_tableBox = nullptr;
    int m_describedRow = -1;
    QPushButton* m_closeButton = nullptr;
};
