#pragma once

// The windows' buttons are barely taller than their captions: "Создать новый"
// in Arial 12 bold has 25 px, and at 150 % Windows' own style clips the feet of
// its "д" at the edge of the room it keeps inside the frame. This style gives a
// caption the button's whole height inside its edge; the rest is the
// application's style.

#include <QProxyStyle>

// The windows' button style: a caption gets the button's whole height inside its edge.
class CaptionRoomStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // Owned by parent, which is to hold the buttons that use it.
    explicit CaptionRoomStyle(QObject* parent);

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
};
