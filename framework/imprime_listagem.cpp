#include "framework/imprime_listagem.h"

#include "platform/core/errors.h"

namespace qk::framework {

void ImprimeListagem(qk::ui::TApplication*, const TOrigemListagem&, const std::string&) {
    throw qk::Exception("Listagem indisponível.");
}

} // namespace qk::framework
