#pragma once

#include <QAccessibleWidget>

class Announcer;

// An announcer as readers meet it: a notification named by its last message, whose
// parent is its window, or the application for one that stands apart (see Announcer).
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer);

    QAccessibleInterface* parent() const override;
};
