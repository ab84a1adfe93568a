// The request screen's list of lines: a cached-update list over a one-row
// template, never applied to the database.
#include <gtest/gtest.h>

#include "purchase_request/lista_solicitacao.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::purchase_request;
using qk::Variant;

namespace {

// Fills the in-memory list of request lines, reads it back, changes it and cancels it, and checks
// that the table of stored requests keeps its row count. Linha gives a line with a value in each
// field the test reads back; the list is addressed by an index from 0 and copies of its lines are
// compared field by field. Gravadas is read before the first change and after the last.
class Lista : public qk::testing::TalvoDatabaseTest {
protected:
    static LinhaSolicitacao Linha(double numero) {
        LinhaSolicitacao l;
        l.ano = 2026;
        l.numero = numero;
        l.empresa = 1;
        l.material = 1001;
        l.nome = "CAIXA PAPELAO ONDULADO 40X30X20 PARA EXPEDICAO DE CORTES";   // 56 characters
        l.unidade = "UN";
        l.funcionario = 1;
        l.quantidade = 12.5;
        l.almoxarifado = 2;
        l.tipo = 2;
        l.forma = 1;
        l.prioridade = 1;
        l.aprovado = "P";
        l.marca = "KLABIN";
        l.observacao = "URGENTE";
        l.usoInterno = "SETOR 4";
        l.empenho = Variant(3101.0);
        l.objetoCusto = Variant(10.0);
        l.ordemServico = Variant(1.0);
        l.previsaoEntrega = Variant::FromDateTime(46380);
        l.data = 46373.4;
        l.estoqueAtual = 550;
        l.mediaConsumo = 30;
        l.sugestaoCompra = 0;
        return l;
    }
    int64_t Gravadas() { return Scalar("select count(*) from TALVO_MAT.SOLICITACAO_COMPRA").AsInteger(); }
};

TEST_F(Lista, ComecaVaziaGuardaCadaCampoENuncaGrava) {
    // Counted before the list exists, as the reference for the last check.
    const int64_t gravadas = Gravadas();
    ListaSolicitacao lista;
    lista.Limpa();
    EXPECT_EQ(lista.size(), 0u);   // the template's row is gone at once
    // Acrescenta returns the index of the new line, so the first one gets 0.
    EXPECT_EQ(lista.Acrescenta(Linha(100)), 0u);
    // A second line with three values left null, to show that null comes back as null and not as 0
    // or as the value of the line before.
    LinhaSolicitacao sem = Linha(101);
    sem.empenho = Variant();
    sem.ordemServico = Variant();
    sem.previsaoEntrega = Variant();
    EXPECT_EQ(lista.Acrescenta(sem), 1u);
    ASSERT_EQ(lista.size(), 2u);

    const LinhaSolicitacao a = lista[0];
    EXPECT_EQ(a.numero, 100);
    EXPECT_EQ(a.nome, "CAIXA PAPELAO ONDULADO 40X30X20 PARA EXPEDIC");   // cut to 44
    EXPECT_EQ(a.quantidade, 12.5);
    EXPECT_EQ(a.tipo, 2);
    EXPECT_EQ(a.prioridade, 1);
    EXPECT_EQ(a.aprovado, "P");
    EXPECT_EQ(a.marca, "KLABIN");
    EXPECT_EQ(a.usoInterno, "SETOR 4");
    EXPECT_EQ(a.empenho.AsFloat(), 3101);
    EXPECT_EQ(a.objetoCusto.AsFloat(), 10);
    EXPECT_EQ(a.ordemServico.AsFloat(), 1);
    EXPECT_EQ(a.previsaoEntrega.AsDateTime(), 46380);
    EXPECT_EQ(a.data, 46373.4);
    EXPECT_EQ(a.estoqueAtual, 550);
    // Characters, not bytes: an accented 44th character is kept whole.
    LinhaSolicitacao acentuada = Linha(102);
    // 46 characters, of which 44 are kept: the 43 X and the first accented one. That one takes two
    // bytes in UTF-8, so a cut at 44 bytes would split it.
    acentuada.nome = std::string(43, 'X') + "ÇÃO";
    lista.Acrescenta(acentuada);
    EXPECT_EQ(lista[2].nome, std::string(43, 'X') + "Ç");
    lista.Remove(2);
    const LinhaSolicitacao b = lista[1];
    EXPECT_TRUE(b.empenho.IsNull());
    EXPECT_TRUE(b.ordemServico.IsNull());
    EXPECT_TRUE(b.previsaoEntrega.IsNull());

    // Works on a copy: the new quantity reaches the list only through Regrava, which replaces the
    // line at the given index.
    LinhaSolicitacao mudada = lista[1];
    mudada.quantidade = 7;
    lista.Regrava(1, mudada);
    EXPECT_EQ(lista[1].quantidade, 7);
    // The lines after a removed one move up: number 101 goes from index 1 to 0. The query's record
    // number counts from 1, so the same line is record 1 there.
    lista.Remove(0);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista.Q_Solicitacao_Compra.RecNo(), 1);
    EXPECT_EQ(lista[0].numero, 101);

    // Cancel discards the cached lines (the template's row does not come back).
    lista.Cancela();
    EXPECT_EQ(lista.size(), 0u);
    EXPECT_EQ(Gravadas(), gravadas);   // the stored requests untouched
}

} // namespace
