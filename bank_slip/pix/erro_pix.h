#pragma once
// What a PIX call raises: a refusal by the provider carries its title,
// detail and violations; a communication failure its safe text. Never a
// secret or a token.
#include <stdexcept>
#include <string>
#include <vector>

namespace qk::bank_slip::pix {

struct ViolacaoPix {
    std::string razao, propriedade;
};

class ErroPix : public std::runtime_error {
public:
    explicit ErroPix(const std::string& mensagem) : std::runtime_error(mensagem) {}
    ErroPix(const std::string& mensagem, int status, std::string titulo, std::string detalhe,
            std::vector<ViolacaoPix> violacoes)
        : std::runtime_error(mensagem), status(status), titulo(std::move(titulo)), detalhe(std::move(detalhe)),
          violacoes(std::move(violacoes)) {}
    int status = 0;                 // HTTP status of a refusal, 0 otherwise
    std::string titulo, detalhe;
    std::vector<ViolacaoPix> violacoes;
};

inline constexpr char kMsgDevedorSemDocumento[] = "Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ";

} // namespace qk::bank_slip::pix
