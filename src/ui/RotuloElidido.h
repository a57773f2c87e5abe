#pragma once

#include <QLabel>

namespace quelvo {

// A one-line label for a name: when the name is wider than the label it is
// cut at its end with "…" (the start of a name is what people read), and
// the whole name shows as the label's tip. text() is always the whole name.
class RotuloElidido : public QLabel
{
    Q_OBJECT

public:
    explicit RotuloElidido(QWidget *parent = nullptr);

    // What the label shows at its present width.
    QString textoVisivel() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

} // namespace quelvo
