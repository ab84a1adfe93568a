#pragma once
// What the condition search panels of TF_PesquisaGlobal2/5 and
// TF_PesquisaGlobal5Report share: the field and operator boxes with the
// word box, and the letter-case choice under them.
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <string>
#include <vector>

#include "framework/pesquisa_sql.h"

namespace qk::framework {

// A radio button of a search panel.
QRadioButton* NovoRadio(QWidget* pai, const char* nome, const char* texto, bool marcado, const char* dica = nullptr);

// "Panel1" with "ComboBox1" (the fields), "ComboBox2" (the operators given)
// and "Word_Search" in the first row of its grid, the word column taking the
// spare width.
struct TPainelCondicao {
    QFrame* Painel;
    QGridLayout* Grade;
    QComboBox* Campo;
    QComboBox* Operador;
    QLineEdit* Palavra;
};
TPainelCondicao MontaPainelCondicao(QWidget* dono, const std::vector<std::string>& operadores);

// "RadioMaiuscula" (checked), "RadioMinuscula" and "RadioIdentico" in a row,
// for the caller to place in its grid.
struct TEscolhaCaixa {
    QRadioButton* Maiusculas;
    QRadioButton* Minusculas;
    QRadioButton* Identico;
    QHBoxLayout* Linha;
};
TEscolhaCaixa MontaEscolhaCaixa(QWidget* pai);

// The letter case the radio buttons choose.
TCaixaPesquisa CaixaEscolhida(const QRadioButton* maiusculas, const QRadioButton* minusculas);

} // namespace qk::framework
