/*
 * Builds the widgets that condition search panels have in common and reads back the letter case
 * chosen. The builders return structs of plain pointers, so the caller can fill the field box, add
 * rows to the grid and place the radio row. The widgets belong to their Qt parents, not to the
 * structs.
 */
#include "framework/painel_pesquisa.h"

namespace qk::framework {

QRadioButton* NovoRadio(QWidget* pai, const char* nome, const char* texto, bool marcado, const char* dica) {
    auto* r = new QRadioButton(QString::fromUtf8(texto), pai);
    r->setObjectName(nome);
    r->setChecked(marcado);
    if (dica) r->setToolTip(QString::fromUtf8(dica));
    return r;
}

TPainelCondicao MontaPainelCondicao(QWidget* dono, const std::vector<std::string>& operadores) {
    TPainelCondicao p;
    p.Painel = new QFrame(dono);
    p.Painel->setObjectName("Panel1");
    p.Painel->setFrameShape(QFrame::StyledPanel);
    p.Grade = new QGridLayout(p.Painel);
    p.Campo = new QComboBox(p.Painel);
    p.Campo->setObjectName("ComboBox1");
    p.Campo->setMinimumWidth(160);
    p.Operador = new QComboBox(p.Painel);
    p.Operador->setObjectName("ComboBox2");
    for (const auto& op : operadores) p.Operador->addItem(QString::fromStdString(op));
    p.Palavra = new QLineEdit(p.Painel);
    p.Palavra->setObjectName("Word_Search");
    p.Grade->addWidget(p.Campo, 0, 0);
    p.Grade->addWidget(p.Operador, 0, 1);
    p.Grade->addWidget(p.Palavra, 0, 2);
    // Column 2 alone has a stretch factor, so it takes the extra width when the panel grows.
    p.Grade->setColumnStretch(2, 1);
    return p;
}

TEscolhaCaixa MontaEscolhaCaixa(QWidget* pai) {
    TEscolhaCaixa c;
    // Radio buttons under one parent exclude each other by default, so pai should hold no
    // unrelated ones.
    c.Maiusculas = NovoRadio(pai, "RadioMaiuscula", "&Maiúsculas", true);
    c.Minusculas = NovoRadio(pai, "RadioMinuscula", "Mi&núsculas", false);
    c.Identico = NovoRadio(pai, "RadioIdentico", "&Idêntico", false);
    // The row has no parent until the caller adds it to a layout.
    c.Linha = new QHBoxLayout();
    c.Linha->addWidget(c.Maiusculas);
    c.Linha->addWidget(c.Minusculas);
    c.Linha->addWidget(c.Identico);
    c.Linha->addStretch(1);
    return c;
}

TCaixaPesquisa CaixaEscolhida(const QRadioButton* maiusculas, const QRadioButton* minusculas) {
    if (maiusculas->isChecked()) return TCaixaPesquisa::Maiusculas;
    if (minusculas->isChecked()) return TCaixaPesquisa::Minusculas;
    // Identico is also the answer when no button is checked.
    return TCaixaPesquisa::Identico;
}

} // namespace qk::framework
