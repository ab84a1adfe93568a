#pragma once
// The fixture of the layouts that read the host's invoice form: invoices made
// as copies of 1001 with any number of items, the numbering set back, and the
// print through the entry point as the host calls it.
#include <string>

#include "invoice_print/entradas.h"
#include "invoice_print/formulario_nota.h"
#include "tests/invoice_print/formulario_teste.h"
#include "tests/invoice_print/impressao_fixture.h"

namespace qk::invoice_print::testing {

class FormularioTest : public ImpressaoTest {
protected:
    // Invoice `seq` as a copy of 1001 (client 1, carrier 1, two observation
    // lines, not yet printed) with `n` items of values 10, 20, 30, ...
    void NotaComItens(int seq, int n) {
        Exec("INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_FORNECEDOR, CODIGO_CLIENTE, "
             "CODIGO_EMPRESA, ESPECIE, SERIE, DATA_EMISSAO, DATA_ENTRADA, TOTAL_PRODUTOS, VALOR_TOTAL, FRETE, OBSERVACOES, "
             "SEQUENCIAL_CATEGORIA_ENTRADA, SEQUENCIAL_TRANSPORTADORA, ESPECIE_VOLUMES, PESO_BRUTO, PESO_LIQUIDO, "
             "CODIGO_NATUREZA_OPERACAO) SELECT :S, NULL, CODIGO_FORNECEDOR, CODIGO_CLIENTE, CODIGO_EMPRESA, ESPECIE, SERIE, "
             "DATA_EMISSAO, DATA_ENTRADA, :T, :T, 0, OBSERVACOES, SEQUENCIAL_CATEGORIA_ENTRADA, SEQUENCIAL_TRANSPORTADORA, "
             "ESPECIE_VOLUMES, PESO_BRUTO, PESO_LIQUIDO, CODIGO_NATUREZA_OPERACAO FROM TALVO_MAT.NOTA_ENTRADA "
             "WHERE SEQUENCIAL_NOTA_ENTRADA = 1001",
             {{"S", Variant(int64_t(seq))}, {"T", Variant(5.0 * n * (n + 1))}});
        const int materiais[] = {1001, 1003, 1004, 1005};
        for (int i = 1; i <= n; ++i)
            Exec("INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
                 "QUANTIDADE_UND, UNIDADE_ENTRADA, VALOR_UNITARIO_ITEM, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, ICMS, IPI, "
                 "VALOR_IPI) VALUES (:I, :S, :M, :Q, 'UN', 10, :V, '000', 12, 5, 0)",
                 {{"I", Variant(int64_t(seq * 100 + i))}, {"S", Variant(int64_t(seq))},
                  {"M", Variant(int64_t(materiais[(i - 1) % 4]))}, {"Q", Variant(double(i))}, {"V", Variant(10.0 * i)}});
    }
    // Every invoice unprinted, company 1's last number 1234 again and
    // company 3 (of invoice 1007) numbering from 3000.
    void Reinicia() {
        Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET USO_INTERNO = NULL");
        Exec("UPDATE TALVO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 1234 WHERE CODIGO_EMPRESA = 1");
        Exec("DELETE FROM TALVO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 3");
        Exec("INSERT INTO TALVO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (3, 3000)");
    }
    // Through the entry point, as the host calls it.
    void ImprimeComFormulario(const char* procedimento, double seq, FormularioNotaEntrada& f) {
        for (const Entrada& e : Entradas())
            if (std::string(e.procedimento) == procedimento) {
                ImprimePorExportacao(e.exportacao, &f, &rd_, seq);
                return;
            }
        throw Exception(std::string("sem entrada ") + procedimento);
    }
    double Sequencia() {
        return Scalar("SELECT MAX(SEQUENCIA_NOTA) FROM TALVO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1").AsFloat();
    }
    Variant NotaDe(double seq) {
        return Scalar("SELECT NOTA_ENTRADA FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S", {{"S", Variant(seq)}});
    }
};

} // namespace qk::invoice_print::testing
