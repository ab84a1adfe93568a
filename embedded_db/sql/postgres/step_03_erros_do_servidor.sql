-- Schema step 3: the server's errors for the column rules and the names.
--
-- The column rules that the embedded file writes from this step on are, on the
-- server, written with each table (TALVO.QK_TIPOS_ORACLE). The friendly texts
-- for the errors that had none are added where the table lacks them.
INSERT INTO TALVO.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TEXTO_PROCURADO, MENSAGEM)
SELECT n.ID, n.TEXTO, n.MENSAGEM
  FROM (SELECT 32 AS ID, 'ORA-01407' AS TEXTO, 'Campo obrigatório não informado!' AS MENSAGEM
        UNION ALL SELECT 70, 'ORA-12899', 'Texto maior que o tamanho do campo! Reduza o texto informado.'
        UNION ALL SELECT 71, 'ORA-01438', 'Valor maior que o permitido para o campo! Verifique o número informado.'
        UNION ALL SELECT 80, 'ORA-00942', 'Tabela não encontrada no banco de dados.'
        UNION ALL SELECT 81, 'ORA-00904', 'Campo ou rotina não encontrado no banco de dados.'
        UNION ALL SELECT 90, 'ORA-16000', 'O banco de dados está aberto somente para leitura: nenhuma alteração pode ser gravada.') n
 WHERE NOT EXISTS (SELECT 1 FROM TALVO.MENSAGEM_ERRO m
                    WHERE m.ID_MENSAGEM_ERRO = n.ID OR upper(m.TEXTO_PROCURADO) = n.TEXTO);
