#include "RotuloElidido.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace quelvo {

RotuloElidido::RotuloElidido(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString RotuloElidido::textoVisivel() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize RotuloElidido::minimumSizeHint() const
{
    // The layout may make it narrower than the name; the name is then cut
    // at its end, never at its start.
    QSize s = QLabel::minimumSizeHint();
    s.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + contentsMargins().left() +
               contentsMargins().right());
    return s;
}

void RotuloElidido::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    style()->drawItemText(&p, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), textoVisivel(), foregroundRole());
}

bool RotuloElidido::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        if (textoVisivel() != text())
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

} // namespace quelvo
