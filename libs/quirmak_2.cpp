// Exports of the supplies library Quirmak_2 (ordinals of the original export
// table: DBSync 23, LibExit 24, Ex_F_Suprimentos 4, the invoice prints 5 to 22,
// see invoice_print/entradas.cpp). DBSync and LibExit come from exportacao.cpp.
#include "catalogue/u_suprimentos.h"
#include "invoice_print/entradas.h"
#include "libs/exportacao.h"
#include "platform/ui/application.h"
#include "services/cargo/registro.h"
#include "services/transport/registro.h"
#include "services/freight_payment/registro.h"
#include "services/other/registro.h"
#include "services/provider_server/registro.h"
#include "services/risk_management/ismp.h"
#include "services/trip_monitoring/sivira.h"

namespace {
// The trip-request and trip-monitoring contracts are registered once, when
// the library loads, before its start-up runs.
const bool contratoRisco = (qk::services::risk_management::RegistraApisulLogProd(), true);
const bool contratoMonitoramento = (qk::services::trip_monitoring::RegistraWSIntegracaoRavex(), true);
qk::libs::CargaBiblioteca carga("Quirmak_2");
// The cargo contract is registered once, when the library loads.
const bool contratoCargas = (qk::services::cargo::RegistraCargas(), true);
// Then its siblings, the NF-e, CT-e and MDF-e port types, each module once.
const bool contratosTransporte = (qk::services::transport::RegistraTransporte(), true);
const bool contratoProvedor = (qk::services::provider_server::RegistraProvedor(), true);
const bool contratoPagamentoFrete = (qk::services::freight_payment::RegistraPagamentoFrete(), true);
const bool contratosServicos = (qk::services::other::RegistraServicos(), true);
}

// The supplies catalogue. Only the second argument is used: Modal.
QK_EXPORT void Ex_F_Suprimentos(void* /*owner*/, bool modal) {
    qk::libs::GaranteInicializacao();
    auto* app = qk::libs::Application();
    qk::catalogue::F_Suprimentos = app->CreateForm<qk::catalogue::TF_Suprimentos>(app);
    qk::libs::MostraFormulario(qk::catalogue::F_Suprimentos, modal);
}

// The invoice prints: the host's invoice form, its report printer and the
// invoice's sequence number; each forwards to its layout.
#define QK_IMPRESSAO(nome)                                                                  \
    QK_EXPORT void nome(void* owner, qk::dotmatrix::TRDprint* rdprint, double sequencial) { \
        qk::libs::GaranteInicializacao();                                                  \
        qk::invoice_print::ImprimePorExportacao(#nome, owner, rdprint, sequencial);         \
    }
QK_IMPRESSAO(ex_imprime_nota_entrada_pelmarosa)
QK_IMPRESSAO(ex_imprime_nota_entrada_vintora)
QK_IMPRESSAO(ex_imprime_nota_entrada_dastrino)
QK_IMPRESSAO(ex_ImprimeNotaEntradaOlmera)
QK_IMPRESSAO(ex_imprime_nota_entrada_prenvola)
QK_IMPRESSAO(ex_imprime_nota_entrada_caldesomo)
QK_IMPRESSAO(ex_imprime_nota_entrada_tremosilCP)
QK_IMPRESSAO(ex_imprime_nota_entrada_nardevo_ostavela)
QK_IMPRESSAO(ex_imprime_nota_entrada_nardevo_muriqua)
QK_IMPRESSAO(ex_imprime_nota_entrada_nardevo_cordasse)
QK_IMPRESSAO(ex_imprime_nota_entrada_nardevo_lenvara)
QK_IMPRESSAO(ex_imprime_nota_entrada_nardevo_continuo)
QK_IMPRESSAO(ex_imprime_nota_entrada_nardevo)
QK_IMPRESSAO(ex_ImprimeNotaEntradaVaspurelNovo)
QK_IMPRESSAO(ex_imprime_nota_entrada_vaspurel)
QK_IMPRESSAO(ex_ImpressaoNotaEntradaQuelindeTorvessina)
QK_IMPRESSAO(ex_imprime_nota_entrada_zolmarda)
QK_IMPRESSAO(ex_ImpressaoNotaEntradaFenduvia)
#undef QK_IMPRESSAO
