// The library's headers first: they use names that Qt defines as macros.
#include <fprint.h>

#include "LeitorFprint.h"

#include "Error.h"

#include <array>
#include <utility>
#include <vector>

namespace quelvo {

namespace {

// A finger the reader could not read well (too short, off centre) is asked
// again this many times before the capture counts as failed.
constexpr int TentativasLeitura = 5;

QString textoErro(const GError *erro)
{
    return erro ? QString::fromUtf8(erro->message) : QString();
}

// The library's context lives as long as the process: its devices keep their
// state (and, on readers that store prints, their prints) between uses.
FpContext *contexto()
{
    static FpContext *const ctx = fp_context_new();
    return ctx;
}

// The first device that searches a finger among many; readers that only
// compare with one given print cannot serve the dialogs.
FpDevice *primeiroDispositivo()
{
    GPtrArray *dispositivos = fp_context_get_devices(contexto());
    for (guint i = 0; dispositivos && i < dispositivos->len; ++i) {
        FpDevice *dispositivo = FP_DEVICE(g_ptr_array_index(dispositivos, i));
        if (fp_device_has_feature(dispositivo, FP_DEVICE_FEATURE_IDENTIFY))
            return dispositivo;
    }
    return nullptr;
}

// Takes ownership of an object the library may hand over floating.
template<typename T>
T *possui(T *objeto)
{
    if (objeto && g_object_is_floating(objeto))
        g_object_ref_sink(objeto);
    return objeto;
}

struct Modelo
{
    FpPrint *digital;
    int codigo;
};

} // namespace

QString codificaModeloFprint(const QByteArray &serializado)
{
    return QLatin1String(PrefixoModeloFprint) + QString::fromLatin1(serializado.toBase64());
}

std::optional<QByteArray> decodificaModeloFprint(const QString &modelo)
{
    const QLatin1String prefixo(PrefixoModeloFprint);
    if (!modelo.startsWith(prefixo))
        return std::nullopt;
    const auto r = QByteArray::fromBase64Encoding(modelo.mid(prefixo.size()).trimmed().toLatin1(),
                                                 QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.isEmpty())
        return std::nullopt;
    return r.decoded;
}

struct LeitorFprint::Dados
{
    FpDevice *dispositivo = nullptr; // the context's, not owned
    std::array<std::vector<Modelo>, 2> galerias;
    int ignorados = 0;
    GCancellable *emAndamento = nullptr; // the capture running, if any
    bool fecharAoTerminar = false;
    int codigo = 0;
    int erro = 0;

    std::vector<Modelo> &slot(Slot s) { return galerias[s == Slot::Funcionario ? 0 : 1]; }

    void limpa()
    {
        for (auto &s : galerias) {
            for (const Modelo &m : s)
                g_object_unref(m.digital);
            s.clear();
        }
        ignorados = 0;
    }
};

LeitorFprint::LeitorFprint(std::unique_ptr<Dados> dados) : d(std::move(dados)) {}

LeitorFprint::~LeitorFprint()
{
    cancela();
    d->limpa();
}

std::unique_ptr<LeitorFprint> LeitorFprint::encontra()
{
    FpDevice *dispositivo = primeiroDispositivo();
    if (!dispositivo)
        return nullptr;
    auto dados = std::make_unique<Dados>();
    dados->dispositivo = dispositivo;
    return std::unique_ptr<LeitorFprint>(new LeitorFprint(std::move(dados)));
}

bool LeitorFprint::inicializa()
{
    d->limpa();
    return true;
}

void LeitorFprint::adicionaModelo(Slot slot, const QString &modelo, int codigo)
{
    const std::optional<QByteArray> serializado = decodificaModeloFprint(modelo);
    FpPrint *digital = nullptr;
    if (serializado) {
        GError *erro = nullptr;
        digital = possui(fp_print_deserialize(reinterpret_cast<const guchar *>(serializado->constData()),
                                       gsize(serializado->size()), &erro));
        g_clear_error(&erro);
    }
    if (!digital) {
        ++d->ignorados;
        return;
    }
    d->slot(slot).push_back({digital, codigo});
}

int LeitorFprint::modelos(Slot slot) const { return int(d->slot(slot).size()); }

int LeitorFprint::modelosIgnorados() const { return d->ignorados; }

bool LeitorFprint::presente() { return d->dispositivo != nullptr; }

bool LeitorFprint::abre()
{
    if (!d->dispositivo)
        return false;
    if (fp_device_is_open(d->dispositivo))
        return true;
    GError *erro = nullptr;
    const bool ok = fp_device_open_sync(d->dispositivo, nullptr, &erro);
    g_clear_error(&erro);
    return ok;
}

void LeitorFprint::fecha()
{
    if (d->emAndamento) {
        // Closed once the capture has seen its cancellation.
        d->fecharAoTerminar = true;
        g_cancellable_cancel(d->emAndamento);
        return;
    }
    if (d->dispositivo && fp_device_is_open(d->dispositivo))
        fp_device_close_sync(d->dispositivo, nullptr, nullptr);
}

void LeitorFprint::cancela()
{
    if (d->emAndamento)
        g_cancellable_cancel(d->emAndamento);
}

namespace {

// Tells the person what the device waits for while a capture runs.
struct AvisoDedo
{
    FpDevice *dispositivo;
    std::function<void(const QString &)> informa;
    gulong sinal = 0;

    AvisoDedo(FpDevice *dev, std::function<void(const QString &)> f) : dispositivo(dev), informa(std::move(f))
    {
        sinal = g_signal_connect(dispositivo, "notify::finger-status", G_CALLBACK(+[](GObject *, GParamSpec *,
                                                                                       gpointer dados) {
                                     auto *self = static_cast<AvisoDedo *>(dados);
                                     const FpFingerStatusFlags s = fp_device_get_finger_status(self->dispositivo);
                                     if (s & FP_FINGER_STATUS_PRESENT)
                                         self->informa(QStringLiteral("Analisando..."));
                                     else if (s & FP_FINGER_STATUS_NEEDED)
                                         self->informa(QStringLiteral("Posicione o dedo no Sensor."));
                                 }),
                                 this);
    }
    ~AvisoDedo() { g_signal_handler_disconnect(dispositivo, sinal); }
    AvisoDedo(const AvisoDedo &) = delete;
    AvisoDedo &operator=(const AvisoDedo &) = delete;
};

} // namespace

bool LeitorFprint::captura(Slot slot)
{
    d->codigo = 0;
    d->erro = 0;
    if (d->emAndamento || !abre())
        return false;

    // The gallery: the slot's templates this device can match (held here: the
    // slots may be reloaded while the person holds the finger).
    GPtrArray *galeria = g_ptr_array_new_with_free_func(g_object_unref);
    for (const Modelo &m : d->slot(slot))
        if (fp_print_compatible(m.digital, d->dispositivo))
            g_ptr_array_add(galeria, g_object_ref(m.digital));

    GCancellable *cancelamento = g_cancellable_new();
    d->emAndamento = cancelamento;
    AvisoDedo aviso(d->dispositivo, [this](const QString &t) { informa(t); });
    informa(QStringLiteral("Posicione o dedo no Sensor."));

    bool capturou = false;
    bool informado = false;
    for (int tentativa = 0; tentativa < TentativasLeitura; ++tentativa) {
        FpPrint *achada = nullptr;
        GError *erro = nullptr;
        const bool ok = fp_device_identify_sync(d->dispositivo, galeria, cancelamento, nullptr, nullptr, &achada,
                                                nullptr, &erro);
        if (ok) {
            capturou = true;
            for (const Modelo &m : d->slot(slot))
                if (achada && (m.digital == achada || fp_print_equal(m.digital, achada))) {
                    d->codigo = m.codigo;
                    break;
                }
            if (achada)
                g_object_unref(achada);
            informa(d->codigo > 0 ? QStringLiteral("Digital reconhecida.")
                                  : QStringLiteral("Usuário não encontrado!"));
            break;
        }
        if (erro && erro->domain == FP_DEVICE_RETRY) {
            g_clear_error(&erro);
            informa(QStringLiteral("Retire o dedo e posicione-o novamente."));
            continue;
        }
        informado = true;
        if (g_error_matches(erro, FP_DEVICE_ERROR, FP_DEVICE_ERROR_DATA_NOT_FOUND)) {
            // Readers that match on the chip: a finger they do not hold at all.
            capturou = true;
            informa(QStringLiteral("Usuário não encontrado!"));
        } else if (g_error_matches(erro, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            informa(QStringLiteral("Leitura cancelada."));
        } else {
            d->erro = erro && erro->code != 0 ? erro->code : -1;
            informa(QStringLiteral("Falha na leitura: ") + textoErro(erro));
        }
        g_clear_error(&erro);
        break;
    }
    if (!capturou && !informado)
        informa(QStringLiteral("Falha na leitura: o dedo não foi lido."));

    d->emAndamento = nullptr;
    g_object_unref(cancelamento);
    g_ptr_array_unref(galeria);
    if (std::exchange(d->fecharAoTerminar, false))
        fecha();
    return capturou;
}

int LeitorFprint::identifica(Slot, int *erro)
{
    if (erro)
        *erro = d->erro;
    return d->codigo;
}

int LeitorFprint::etapasCadastro() const
{
    return d->dispositivo ? fp_device_get_nr_enroll_stages(d->dispositivo) : 0;
}

QString LeitorFprint::cadastra(const QString &descricao)
{
    if (d->emAndamento)
        throw Error(QStringLiteral("O leitor já está em uso."));
    if (!abre())
        throw Error(QStringLiteral("Sensor de Biometria não encontrado!"));

    FpPrint *modelo = possui(fp_print_new(d->dispositivo));
    fp_print_set_finger(modelo, FP_FINGER_RIGHT_INDEX);
    const QByteArray texto = descricao.toUtf8();
    fp_print_set_username(modelo, texto.constData());
    fp_print_set_description(modelo, texto.constData());

    GCancellable *cancelamento = g_cancellable_new();
    d->emAndamento = cancelamento;
    AvisoDedo aviso(d->dispositivo, [this](const QString &t) { informa(t); });
    informa(QStringLiteral("Posicione o dedo no Sensor."));
    struct Etapas
    {
        LeitorFprint *leitor;
        int total;
    } etapas{this, etapasCadastro()};
    GError *erro = nullptr;
    FpPrint *digital = possui(fp_device_enroll_sync(
        d->dispositivo, modelo, cancelamento,
        +[](FpDevice *, gint concluidas, FpPrint *, gpointer dados, GError *falha) {
            auto *e = static_cast<Etapas *>(dados);
            if (falha)
                e->leitor->informa(QStringLiteral("Retire o dedo e posicione-o novamente."));
            else
                e->leitor->informa(QStringLiteral("Leitura %1 de %2 concluída.").arg(concluidas).arg(e->total));
        },
        &etapas, &erro));
    d->emAndamento = nullptr;
    g_object_unref(cancelamento);
    const bool fechar = std::exchange(d->fecharAoTerminar, false);

    QString resultado;
    QString falha;
    if (digital) {
        guchar *dados = nullptr;
        gsize tamanho = 0;
        if (fp_print_serialize(digital, &dados, &tamanho, &erro))
            resultado = codificaModeloFprint(QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)));
        else
            falha = textoErro(erro);
        g_free(dados);
        g_object_unref(digital);
    } else {
        falha = g_error_matches(erro, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? QStringLiteral("Biometria cancelada!")
                                                                        : textoErro(erro);
    }
    g_clear_error(&erro);
    g_object_unref(modelo);
    if (fechar)
        fecha();
    if (resultado.isEmpty())
        throw Error(QStringLiteral("Falha ao cadastrar a digital: ") + falha);
    informa(QStringLiteral("Digital cadastrada."));
    return resultado;
}

} // namespace quelvo
