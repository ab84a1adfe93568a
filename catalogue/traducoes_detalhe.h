#pragma once
// The captions of the catalogue's detail form and of its dialogs in the three
// interface languages (Portuguese, Spanish, English), one table per form, for
// the form's translation component (TsiLang::AddCaptions). The base's own
// captions (Novo, Grava, Sair and their menu) are the base's.
#include <vector>

#include "platform/ui/translation.h"

namespace qk::catalogue {

using TabelaTraducao = std::vector<qk::ui::TsiLang::CaptionRow>;

const TabelaTraducao& TraducaoSuprimentosDetalhe();
const TabelaTraducao& TraducaoConversaoUnidade();
const TabelaTraducao& TraducaoUnidadeEquivalente();
const TabelaTraducao& TraducaoFornecimento();
const TabelaTraducao& TraducaoEnderecamento();
const TabelaTraducao& TraducaoObservacao();
const TabelaTraducao& TraducaoFamiliaDetalhe();

} // namespace qk::catalogue
