#include "ui/captionroomstyle.h"

#include <QStyleOption>

CaptionRoomStyle::CaptionRoomStyle(QObject* parent)
{
    setParent(parent);
}

QRect CaptionRoomStyle::subElementRect(SubElement element, const QStyleOption* option,
                                       const QWidget* widget) const
{
    QRect room = QProxyStyle::subElementRect(element, option, widget);
    if (element == SE_PushButtonContents) {
        // Inside the one-pixel edge every style draws; the sides stay as they are.
        room.setTop(option->rect.top() + 1);
        room.setBottom(option->rect.bottom() - 1);
    }
    return room;
}
