#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType InformacaoModal{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "InformacaoModal", {}};
QK_CONTRATO const RecordType ModalAereo{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAereo", {}};
QK_CONTRATO const RecordType ModalAereoManuseio{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAereoManuseio", {}};
QK_CONTRATO const RecordType ModalAquaviario{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAquaviario", {}};
QK_CONTRATO const RecordType ModalAquaviarioBalsa{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAquaviarioBalsa", {}};
QK_CONTRATO const RecordType ModalAquaviarioContainer{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAquaviarioContainer", {}};
QK_CONTRATO const RecordType ModalAquaviarioContainerDocumento{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAquaviarioContainerDocumento", {}};
QK_CONTRATO const RecordType ModalDutoviario{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalDutoviario", {}};
QK_CONTRATO const RecordType ModalFerroviario{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalFerroviario", {}};
QK_CONTRATO const RecordType ModalFerroviarioFerrovia{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalFerroviarioFerrovia", {}};
QK_CONTRATO const RecordType ModalMultimodal{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalMultimodal", {}};
QK_CONTRATO const RecordType ModalMultimodalContainer{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalMultimodalContainer", {}};
QK_CONTRATO const RecordType ModalMultimodalContainerDocumento{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalMultimodalContainerDocumento", {}};
QK_CONTRATO const RecordType ModalRodoviario{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalRodoviario", {}};

} // namespace qk::cargo
