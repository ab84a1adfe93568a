/*
 * Passes the title and all three grid pointers on to VisualizaListagem; the application argument
 * is not used.
 */
#include "framework/imprime_listagem.h"

#include "framework/listagem_colunas.h"

namespace qk::framework {

void ImprimeListagem(qk::ui::TApplication*, const TOrigemListagem& origem, const std::string& titulo) {
    VisualizaListagem(titulo, origem.Grid, origem.cxGridTV, origem.cxGridBandTV);
}

} // namespace qk::framework
