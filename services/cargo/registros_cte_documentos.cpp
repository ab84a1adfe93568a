#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Embarcador_CTe_CTe{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTe", {}};
QK_CONTRATO const RecordType CTeAnulacao{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTeAnulacao", {}};
QK_CONTRATO const RecordType Embarcador_CTe_CTeComplementar{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTeComplementar", {}};
QK_CONTRATO const RecordType CTeSubstituicao{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTeSubstituicao", {}};
QK_CONTRATO const RecordType DocumentoAnterior{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "DocumentoAnterior", {}};
QK_CONTRATO const RecordType DocumentoAnteriorPapel{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "DocumentoAnteriorPapel", {}};
QK_CONTRATO const RecordType Duplicata{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "Duplicata", {}};
QK_CONTRATO const RecordType InformacaoCarga{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "InformacaoCarga", {}};
QK_CONTRATO const RecordType NFe{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "NFe", {}};
QK_CONTRATO const RecordType Embarcador_CTe_NotaFiscal{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "NotaFiscal", {}};
QK_CONTRATO const RecordType Embarcador_CTe_Observacao{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "Observacao", {}};
QK_CONTRATO const RecordType OutroDocumento{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "OutroDocumento", {}};
QK_CONTRATO const RecordType ProdutoPerigoso{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ProdutoPerigoso", {}};
QK_CONTRATO const RecordType QuantidadeCarga{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "QuantidadeCarga", {}};
QK_CONTRATO const RecordType Seguro{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "Seguro", {}};
QK_CONTRATO const RecordType Embarcador_CTe_UnidadeMedida{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "UnidadeMedida", {}};

} // namespace qk::cargo
