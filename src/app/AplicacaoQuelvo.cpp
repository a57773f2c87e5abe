#include "AplicacaoQuelvo.h"

#include "Error.h"
#include "Mensagens.h"

namespace quelvo {

bool AplicacaoQuelvo::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error &e) {
        MensagemErro(e.message());
    } catch (const std::exception &e) {
        MensagemErro(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace quelvo
