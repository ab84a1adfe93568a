-- Schema step 15: text refused in number columns, and friendly texts.
--
-- On the server a number column refuses a text that does not read as a number
-- by itself (the driver reports it as ORA-01722, as the embedded file's checks
-- of this step do). The friendly texts for that error and for the statements
-- that are not valid SQL (one sentence for all of these) are added where the
-- table lacks them.
WITH SINTAXE(MENSAGEM) AS (
  SELECT 'A instrução SQL não está escrita corretamente e não foi executada. Corrija o critério ou a instrução (palavras, vírgulas, aspas e parênteses) e tente novamente.')
INSERT INTO TALVO.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TEXTO_PROCURADO, MENSAGEM)
SELECT n.ID, n.TEXTO, coalesce(n.MENSAGEM, SINTAXE.MENSAGEM)
  FROM (SELECT 72 AS ID, 'ORA-01722' AS TEXTO,
               'Número inválido! Um texto que não é número foi informado para um campo numérico.' AS MENSAGEM
        UNION ALL SELECT 100, 'ORA-00900', NULL
        UNION ALL SELECT 101, 'ORA-00907', NULL
        UNION ALL SELECT 102, 'ORA-00911', NULL
        UNION ALL SELECT 103, 'ORA-00933', NULL
        UNION ALL SELECT 104, 'ORA-00936', NULL
        UNION ALL SELECT 105, 'ORA-01740', NULL
        UNION ALL SELECT 106, 'ORA-01756', NULL) n, SINTAXE
 WHERE NOT EXISTS (SELECT 1 FROM TALVO.MENSAGEM_ERRO m
                    WHERE m.ID_MENSAGEM_ERRO = n.ID OR upper(m.TEXTO_PROCURADO) = n.TEXTO);
