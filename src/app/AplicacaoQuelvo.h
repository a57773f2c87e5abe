#pragma once

#include <QApplication>

namespace quelvo {

// The program's application object: an exception that no operation handled
// is shown in the standard error box, and the program goes on.
class AplicacaoQuelvo : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace quelvo
