-- Schema step 16: friendly texts for the errors of values.
--
-- The errors that a value or a criterion meets while a statement runs (a
-- division by zero, a date or number that does not fit its format, a function
-- given the wrong number of values, ...) reach the user in the server's English
-- unless the table has a text for them: the texts are added where it lacks them.
WITH DATA(MENSAGEM) AS (
  SELECT 'Data ou hora inválida! Confira o dia, o mês, o ano e a hora informados e o formato da data.'),
ARGUMENTOS(MENSAGEM) AS (
  SELECT 'Quantidade de valores errada numa função! Confira os valores passados a cada função do critério ou da instrução.')
INSERT INTO TALVO__MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TEXTO_PROCURADO, MENSAGEM)
SELECT n.ID, n.TEXTO, coalesce(n.MENSAGEM, CASE n.GRUPO WHEN 'D' THEN DATA.MENSAGEM ELSE ARGUMENTOS.MENSAGEM END)
  FROM (SELECT 110 AS ID, 'ORA-01476' AS TEXTO, NULL AS GRUPO,
               'Divisão por zero! Um dos valores usados como divisor é zero. Confira os valores ou o critério informado.' AS MENSAGEM
        UNION ALL SELECT 111, 'ORA-01426', NULL,
               'Número grande demais para o cálculo! Confira os valores informados.'
        UNION ALL SELECT 112, 'ORA-01428', NULL,
               'Valor fora da faixa aceita pela função! Confira os valores informados.'
        UNION ALL SELECT 113, 'ORA-01427', NULL,
               'A consulta encontrou mais de um registro onde se esperava um só. Confira os dados ou o critério informado.'
        UNION ALL SELECT 114, 'ORA-00932', NULL,
               'Tipos de dados incompatíveis! Um texto, número ou data foi comparado ou combinado com um valor de outro tipo. Confira o critério ou a instrução.'
        UNION ALL SELECT 115, 'ORA-01481', NULL,
               'Formato de número inválido! Confira o formato usado para o número.'
        UNION ALL SELECT 116, 'ORA-01898', NULL,
               'Formato de número inválido! Confira o formato usado para o número.'
        UNION ALL SELECT 117, 'ORA-00955', NULL,
               'Já existe um objeto com este nome no banco de dados.'
        UNION ALL SELECT 118, 'ORA-02289', NULL,
               'Sequência não encontrada no banco de dados.'
        UNION ALL SELECT 119, 'ORA-00060', NULL,
               'Esta operação e a de outro usuário esperavam uma pela outra, e esta foi desfeita. Tente novamente.'
        UNION ALL SELECT 120, 'ORA-00909', 'A', NULL
        UNION ALL SELECT 121, 'ORA-00938', 'A', NULL
        UNION ALL SELECT 130, 'ORA-01821', 'D', NULL
        UNION ALL SELECT 131, 'ORA-01830', 'D', NULL
        UNION ALL SELECT 132, 'ORA-01841', 'D', NULL
        UNION ALL SELECT 133, 'ORA-01843', 'D', NULL
        UNION ALL SELECT 134, 'ORA-01847', 'D', NULL
        UNION ALL SELECT 135, 'ORA-01849', 'D', NULL
        UNION ALL SELECT 136, 'ORA-01850', 'D', NULL
        UNION ALL SELECT 137, 'ORA-01851', 'D', NULL
        UNION ALL SELECT 138, 'ORA-01852', 'D', NULL
        UNION ALL SELECT 139, 'ORA-01858', 'D', NULL
        UNION ALL SELECT 140, 'ORA-01861', 'D', NULL) n, DATA, ARGUMENTOS
 WHERE NOT EXISTS (SELECT 1 FROM TALVO__MENSAGEM_ERRO m
                    WHERE m.ID_MENSAGEM_ERRO = n.ID OR upper(m.TEXTO_PROCURADO) = n.TEXTO);
