#pragma once
// The statements of the invoice layouts, line by line, as the layouts run
// them: the standard texts with a layout's program tag and variants.
#include <string>
#include <vector>
#include "invoice_print/layout.h"

namespace qk::invoice_print {

// tag 0: the untagged standard text.
std::vector<std::string> ConsultaEmpresa(int tag = 0);
std::vector<std::string> ConsultaCabecalho(const Consultas& c);
std::vector<std::string> ConsultaTitulos(const Consultas& c);
std::vector<std::string> ConsultaItens(const Consultas& c);
// Goods (types P and M) or services (type S) of an invoice, tagged as the
// two-area form reads them; the services' total and the service tax (ISS).
std::vector<std::string> ConsultaBensServicos(int tag, bool servicos);
std::vector<std::string> ConsultaTotalServicos(int tag);
std::vector<std::string> ConsultaIss(int tag);
// The company's next free note number (:empresa).
std::vector<std::string> ConsultaProximaNota(int tag);
// The sales parameters of a company (:CODIGO_EMPRESA).
std::vector<std::string> ConsultaParametros();
// The marking block. The commit is not in it: the procedure commits only a
// transaction that it started itself (impressao.cpp).
std::vector<std::string> BlocoMarcacao(const Consultas& c);

} // namespace qk::invoice_print
