// Statement work of the search dialogs, without any dialog.
#include <gtest/gtest.h>

#include "framework/pesquisa_sql.h"
#include "platform/core/errors.h"

using namespace qk::framework;
using qk::db::TStringList;

namespace {

// Expected result for one search operator: operador goes in beside a typed text, parte is the SQL
// that follows the field name, and valor is what the parameter receives. The two halves stay apart
// throughout, because parte names only :VALOR_PESQUISA while the wildcards and the typed text
// travel in valor.
struct CasoOperador {
    const char* operador;
    const char* parte;
    const char* valor;
};

TEST(Predicado, CadaOperadorDaListaComValorComoParametro) {
    // Value typed with blanks around it: v = "ab".
    const CasoOperador casos[] = {
        {"Contendo", "LIKE :VALOR_PESQUISA", "%ab%"}, {"Iniciado", "LIKE :VALOR_PESQUISA", "ab%"},
        {"Finalizado", "LIKE :VALOR_PESQUISA", "%ab"}, {"=", "= :VALOR_PESQUISA", "ab"},
        {"<", "< :VALOR_PESQUISA", "ab"},             {"<=", "<= :VALOR_PESQUISA", "ab"},
        {">", "> :VALOR_PESQUISA", "ab"},             {">=", ">= :VALOR_PESQUISA", "ab"},
        {"<>", "<> :VALOR_PESQUISA", "ab"},
    };
    // Both functions get the same raw text and trim it themselves, so "  ab " with Contendo gives
    // "%ab%" and not "%  ab %". Callers need not trim first.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operador);
        EXPECT_EQ(Predicado(c.operador, "  ab "), c.parte);
        EXPECT_EQ(ValorPredicado(c.operador, "  ab "), c.valor);
    }
}

// The quote and the comment sign leave the predicate unchanged, since it depends on the operator
// alone. The value keeps the text character for character, with no quote doubled, because it is
// bound as a parameter and not written into the command.
TEST(Predicado, TextoDigitadoNuncaEntraNoComando) {
    const std::string malicioso = "x' OR 1=1 --";
    EXPECT_EQ(Predicado("Contendo", malicioso), "LIKE :VALOR_PESQUISA");
    EXPECT_EQ(ValorPredicado("Contendo", malicioso), "%x' OR 1=1 --%");
}

// Only the words of the operator lists are accepted, so even the SQL word LIKE is refused.
// ValorPredicado makes the same check as Predicado, so a caller using just one of them still gets
// the exception.
TEST(Predicado, OperadorForaDaListaEhRecusado) {
    EXPECT_THROW(Predicado("LIKE", "a"), qk::Exception);
    EXPECT_THROW(Predicado("", "a"), qk::Exception);
    EXPECT_THROW(ValorPredicado("; DROP", "a"), qk::Exception);
}

// Both lists hold the same nine operators and differ in the first three places: Contendo opens the
// first list and comes third in the second. The comparison is by position, so reordering a list
// fails here.
TEST(Predicado, ListasDeOperadoresNaOrdemDosCombos) {
    EXPECT_EQ(OperadoresPesquisa2(),
              (std::vector<std::string>{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(OperadoresPesquisa5(),
              (std::vector<std::string>{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
}

// One complete condition: caixa decides both the function wrapped around the field in linha and
// the letter case of valor. The two must agree, or an upper-cased column would be compared with a
// mixed-case text.
struct CasoCondicao {
    const char* campo;
    const char* operador;
    const char* texto;
    TCaixaPesquisa caixa;
    const char* linha;
    const char* valor;
};

// Maiusculas and Minusculas wrap the quoted field in Upper or Lower and convert only the
// unaccented letters of the value. Identico leaves field and value alone apart from the trimming,
// so " 12 " becomes "12". A double quote inside a field name is doubled, which keeps the name a
// single quoted identifier.
TEST(CondicaoPesquisa, CaixaDoValorSoNasLetrasAaZ) {
    const CasoCondicao casos[] = {
        {"NOME", "Contendo", "ab", TCaixaPesquisa::Maiusculas, "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA", "%AB%"},
        // ç and ã are not a to z: they stay as typed; only the o changes.
        {"NOME", "Contendo", "ção", TCaixaPesquisa::Maiusculas, "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA", "%çãO%"},
        {"NOME", "Iniciado", "ÇÃo AB", TCaixaPesquisa::Minusculas, "WHERE Lower(\"NOME\") LIKE :VALOR_PESQUISA",
         "ÇÃo ab%"},
        {"CODIGO", "=", " 12 ", TCaixaPesquisa::Identico, "WHERE \"CODIGO\" = :VALOR_PESQUISA", "12"},
        {"DESC\"X", "<>", "Ab", TCaixaPesquisa::Identico, "WHERE \"DESC\"\"X\" <> :VALOR_PESQUISA", "Ab"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto r = CondicaoPesquisa(c.campo, c.operador, c.texto, c.caixa);
        EXPECT_EQ(r.linhaWhere, c.linha);
        EXPECT_EQ(r.valor, c.valor);
    }
}

// The inner select is wrapped untouched, and both marker comments are written even when there is
// no condition or ordering yet. Later edits find their place through these markers.
TEST(Marcadores, MontagemDoComandoDeTF_PesquisaGlobal2e5) {
    const TStringList l = MontaSqlPesquisa("select codigo, nome from unidade");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"SELECT * FROM (", "select codigo, nome from unidade", ")",
                                                   "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    // With an ordering field the list grows from five lines to six: the name is trimmed, quoted
    // and placed right after the ORDER BY marker. A name made only of blanks counts as no field
    // and leaves five lines.
    const TStringList o = MontaSqlPesquisa("select 1 x from dual", "  NOME ");
    ASSERT_EQ(o.Count(), 6);
    EXPECT_EQ(o[5], "ORDER BY \"NOME\"");
    EXPECT_EQ(MontaSqlPesquisa("s", "   ").Count(), 5);
    // The report form gives the subquery the alias T. The blanks in its lines are part of the
    // expected text.
    const TStringList r = MontaSqlPesquisaReport("select 1 sel from dual");
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"SELECT T.*  FROM (", "select 1 sel from dual", ") T ",
                                                   "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

TEST(Marcadores, SegundaPesquisaSubstituiALinhaEOrdemFica) {
    TStringList l = MontaSqlPesquisa("select nome from unidade", "NOME");
    // The condition goes in at index 4, just below the WHERE marker at 3, and pushes the ORDER BY
    // marker to 5 and its field to 6.
    ASSERT_TRUE(GravaCondicao(l, "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA"));
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"SELECT * FROM (", "select nome from unidade", ")",
                                                   "/* Clausula WHERE */", "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA",
                                                   "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    // The count staying at 7 shows that the earlier condition was replaced; a second WHERE line
    // would make the statement invalid.
    ASSERT_TRUE(GravaCondicao(l, "WHERE \"NOME\" = :VALOR_PESQUISA"));
    EXPECT_EQ(l.Count(), 7);
    EXPECT_EQ(l[4], "WHERE \"NOME\" = :VALOR_PESQUISA");
    EXPECT_EQ(l[6], "ORDER BY \"NOME\"");

    // Without a marker there is no place for the condition: the call returns false and leaves the
    // list as it was, so callers can tell that no filter was applied.
    TStringList sem{"select 1 from dual"};
    EXPECT_FALSE(GravaCondicao(sem, "WHERE 1 = 1"));
    EXPECT_EQ(sem.Count(), 1);
}

// The marker is searched for inside each line, so indexes 0 and 2 both match and the last one
// wins. That matters when the wrapped select holds a marker of its own, since the wrapper's
// markers come after it. A missing marker gives -1.
TEST(Marcadores, UltimaLinhaComAMarca) {
    TStringList l{"a /* Clausula WHERE */", "b", "/* Clausula WHERE */ c", "d"};
    EXPECT_EQ(UltimaLinhaCom(l, kMarcaWhere), 2);
    EXPECT_EQ(UltimaLinhaCom(l, kMarcaOrderBy), -1);
}

TEST(Marcadores, CliqueNoTituloTrocaAOrdemEMantemACondicao) {
    TStringList l = MontaSqlPesquisa("select codigo, nome from unidade", "NOME");
    GravaCondicao(l, "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA");
    // Only the line under the ORDER BY marker changes. The condition at index 4 keeps its
    // parameter, so the value already bound still fits the statement.
    OrdenaPorCampo(l, "CODIGO");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"SELECT * FROM (", "select codigo, nome from unidade", ")",
                                                   "/* Clausula WHERE */", "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA",
                                                   "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    OrdenaPorCampo(l, "NOME");
    EXPECT_EQ(l.Count(), 7);
    EXPECT_EQ(l[6], "ORDER BY \"NOME\"");
}

// A whole statement as one text, the field whose title was clicked, and the exact text expected
// back, blanks included.
struct CasoOrdem {
    const char* texto;
    const char* campo;
    const char* esperado;
};

// The cases pass nothing but the text and the field, so the current direction has to come from the
// statement itself. The third case feeds back the result of the second with a line feed added, as
// a second click on the same title would.
TEST(OrdenaAlternando, OrdemDeTF_PesquisaGlobal) {
    const CasoOrdem casos[] = {
        // Neither WHERE nor ORDER BY: the whole text is the head.
        {"select a from t\n", "A", "select a from t\n order by \"A\" ASC /* ORDER ASC */"},
        // WHERE only: head "select a from t ", criterion "a like :w".
        {"select a from t where a like :w\n", "A",
         "select a from t  where a like :w order by \"A\" ASC /* ORDER ASC */"},
        // Both, ordered ascending by A already: descending now; the head keeps
        // its two blanks and " where " adds one more.
        {"select a from t  where a like :w order by \"A\" ASC /* ORDER ASC */\n", "A",
         "select a from t   where a like :w order by \"A\" DESC /* ORDER DESC */"},
        // Descending by A: back to ascending.
        {"select a from t order by \"A\" DESC /* ORDER DESC */\n", "A",
         "select a from t  order by \"A\" ASC /* ORDER ASC */"},
        // Ascending by A, click on B: ascending by B.
        {"select a, b from t order by \"A\" ASC /* ORDER ASC */\n", "B",
         "select a, b from t  order by \"B\" ASC /* ORDER ASC */"},
        // The old ordering is exactly the quoted name: no ordering is added.
        {"select a from t order by \"A\"\n", "A", "select a from t "},
        // Upper-case keywords are found too (lower-cased copy of the text).
        {"SELECT A FROM T WHERE A > 1\n", "A", "SELECT A FROM T  where A > 1 order by \"A\" ASC /* ORDER ASC */"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(OrdenaAlternando(c.texto, c.campo), c.esperado);
    }
}

// The text is trimmed, its unaccented letters go to upper case, and the mode decides which side
// gets the wildcard. An empty text still yields a pattern of wildcards alone, which in LIKE
// matches every value that is not null.
TEST(PadraoWordSearch, MaiusculasAaZAparadoEModo) {
    EXPECT_EQ(PadraoWordSearch(" ab ", TModoPesquisa::Conteudo), "%AB%");
    EXPECT_EQ(PadraoWordSearch("ção", TModoPesquisa::IniciadoPor), "çãO%");
    EXPECT_EQ(PadraoWordSearch("xy", TModoPesquisa::FinalizadoPor), "%XY");
    EXPECT_EQ(PadraoWordSearch("", TModoPesquisa::Conteudo), "%%");
    EXPECT_EQ(PadraoWordSearch("", TModoPesquisa::IniciadoPor), "%");
    EXPECT_EQ(PadraoWordSearch("", TModoPesquisa::FinalizadoPor), "%");
}

} // namespace
