#pragma once
// The statements of the layouts whose party is the client that the host's
// invoice form names (Prenvola, Dastrino, Vaspurel, Pelmarosa), line by line.
// The client's data are those of its entity; the carrier is the invoice's
// own or, where the form says so, the host form's when the invoice has none.
#include <string>
#include <vector>

namespace qk::invoice_print {

enum class FormaCliente { Prenvola, Vaspurel, VaspurelNovo, Pelmarosa };

// Parameters :sequencial_nota_entrada and :CODIGO_CLIENTE; Prenvola and
// Pelmarosa also :TRANSPORTADORA; Vaspurel with a rural property found also
// the property's address as texts (:ENDERECO_CLIENTE, :BAIRRO_CLIENTE,
// :INSCRICAO_ESTADUAL_CLIENTE, :CNPJ_PROPRIEDADE, :CIDADE_CLIENTE, :CEP_CLIENTE, :UF_CLIENTE).
std::vector<std::string> ConsultaCabecalhoCliente(FormaCliente f, bool comPropriedade = false);
// The rural property (:propriedade), its missing district, city and state read as "null".
std::vector<std::string> ConsultaPropriedade();
// All items of the invoice (:sequencial_nota_entrada), by the material's name.
std::vector<std::string> ConsultaItensCliente(FormaCliente f);

} // namespace qk::invoice_print
