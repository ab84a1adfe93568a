#pragma once
// The statements of the invoice layouts, line by line, as the layouts run
// them: the standard texts with a layout's program tag and variants.
#include <string>
#include <vector>
#include "invoice_print/layout.h"

namespace qk::notas {

// tag 0: the untagged standard text.
std::vector<std::string> ConsultaEmpresa(int tag = 0);
std::vector<std::string> ConsultaCabecalho(const Consultas& c);
std::vector<std::string> ConsultaTitulos(const Consultas& c);
std::vector<std::string> ConsultaItens(const Consultas& c);
// The marking block. The commit is not in it: the procedure commits only a
// transaction that it started itself (impressao.cpp).
std::vector<std::string> BlocoMarcacao(const Consultas& c);

} // namespace qk::notas
