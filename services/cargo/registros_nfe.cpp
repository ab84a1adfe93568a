/*
 * Registers five invoice-related contract types by namespace and name, with empty field lists. The
 * C++ name Embarcador_NFe_NotaFiscal is longer than its contract name because NotaFiscal also
 * exists in the WebService.Carga namespace.
 */
#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Canhoto{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "Canhoto", {}};
QK_CONTRATO const RecordType Lote{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "Lote", {}};
QK_CONTRATO const RecordType Embarcador_NFe_NotaFiscal{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "NotaFiscal", {}};
QK_CONTRATO const RecordType NotaFiscalContabilizacao{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "NotaFiscalContabilizacao", {}};
QK_CONTRATO const RecordType Volume{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "Volume", {}};

} // namespace qk::cargo
