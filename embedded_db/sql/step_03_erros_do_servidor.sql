-- Schema step 3: the server's errors for the column rules and the names.
--
-- From this step on the driver reports SQLite's errors as the server's ORA texts,
-- and every VARCHAR2(n)/CHAR(n) and NUMBER(p,s) column refuses a value beyond its
-- declared size (the program writes those checks after every step). The friendly
-- texts for the errors that had none are added where the table lacks them.
INSERT INTO TALVO__MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TEXTO_PROCURADO, MENSAGEM)
SELECT n.ID, n.TEXTO, n.MENSAGEM
  FROM (SELECT 32 AS ID, 'ORA-01407' AS TEXTO, 'Campo obrigatório não informado!' AS MENSAGEM
        UNION ALL SELECT 70, 'ORA-12899', 'Texto maior que o tamanho do campo! Reduza o texto informado.'
        UNION ALL SELECT 71, 'ORA-01438', 'Valor maior que o permitido para o campo! Verifique o número informado.'
        UNION ALL SELECT 80, 'ORA-00942', 'Tabela não encontrada no banco de dados.'
        UNION ALL SELECT 81, 'ORA-00904', 'Campo ou rotina não encontrado no banco de dados.'
        UNION ALL SELECT 90, 'ORA-16000', 'O banco de dados está aberto somente para leitura: nenhuma alteração pode ser gravada.') n
 WHERE NOT EXISTS (SELECT 1 FROM TALVO__MENSAGEM_ERRO m
                    WHERE m.ID_MENSAGEM_ERRO = n.ID OR upper(m.TEXTO_PROCURADO) = n.TEXTO);
