#pragma once

// A one-line title in a label lower than its font's line, as the editing
// window's banner is: a label would clip the line at its own edges and lose
// the descenders, or, aligned to the bottom, the last row of them that GDI
// inks below the font's descent at 150 %. Here the text's ink, capitals to
// descenders, is centred in the label, and only the label's edges clip it.

#include <QLabel>
#include <QRectF>

// The editing window's banner: one line of text, centred in the label by its ink.
class BannerLabel final : public QLabel {
    Q_OBJECT
public:
    BannerLabel(const QString& text, QWidget* parent);

    // The text is drawn into this box of one line with these flags.
    QRectF textRect() const;
    static constexpr int TextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;

protected:
    void paintEvent(QPaintEvent* event) override;
};
