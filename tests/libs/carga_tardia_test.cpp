// A host without a QApplication: the library's start-up waits for the first
// export call, which creates an offscreen QApplication for the library.
#include <QCoreApplication>

#include "libs_test_support.h"

namespace qk::libs::testing {
namespace {

class CargaTardiaTest : public BancoDemo {};

TEST_F(CargaTardiaTest, InicializacaoEsperaAPrimeiraChamada) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    host::Biblioteca b(QK_LIB_QUIRMAK_2_TEST);
    Estado antes = LeEstado(b);
    EXPECT_EQ(antes["INICIALIZADA"], "0");
    EXPECT_EQ(antes["DataModule_Library"], "0");
    EXPECT_EQ(antes["F_Erro"], "0");

    GravaLinha("*BDE*LANGUAGE", "2", 1);
    b.DBSync(conn_.get());
    Estado depois = LeEstado(b);
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(depois["INICIALIZADA"], "1");
    EXPECT_EQ(depois["F_PesquisaGlobal5Report"], "1");
    EXPECT_EQ(depois.forms.size(), 5u);
    EXPECT_EQ(depois["LINGUA"], "2");
    EXPECT_EQ(depois["ADOTADO"], "1");
}

} // namespace
} // namespace qk::libs::testing
