-- The TALVO server routines on the PostgreSQL server (server_routines.cpp has
-- them for the embedded file): written again (CREATE OR REPLACE) after the
-- steps on every install and upgrade.
--
-- Names: the Oracle routine A.B.C (schema A, package B) is the function
-- A.B__C (TALVO.PKG_TALVO.GET_EMPRESA is talvo.pkg_talvo__get_empresa()); A.F
-- is A.F. A procedure returns VOID and is run as SELECT A.B__C(...); a routine
-- without arguments is still called with (). Arguments are NUMERIC, TIMESTAMP
-- (a DATE) or TEXT. Where the embedded routine reads a number that a caller may
-- pass as text (SET_EMPRESA, SET_PROGRAMA, PERMISSAO_EMPRESA), a TEXT twin
-- turns the text into the number, with the embedded file's ORA-06502 when it
-- is not one. Errors are raised as MESSAGE 'ORA-nnnnn: ...', ERRCODE 'P0001'.
-- Every routine that changes the session or the data first runs
-- TALVO.QK_FORA_DE_LEITURA, which raises ORA-14551 inside a read-only
-- transaction (a user's text).
--
-- Session state: settings of the connection, read with current_setting(name,
-- true) and written with TALVO.QK_DEFINE (SET); the driver keeps them in step
-- with the connection's SessionState and puts them back after a rollback, so
-- that they live as Oracle's package state does:
--   talvo.user                       USER (absent or '': the login role)
--   talvo.empresa                    PKG_TALVO's company ('0', '' or absent: none)
--   talvo.pkg_talvo.programa         the screen whose rights GET_NO_* answer for
--   talvo.nls_language, talvo.nls_territory, talvo.nls_date_language,
--   talvo.nls_date_format, talvo.nls_numeric_characters
--                                    the language parameters (SET_NLS_PARAMETERS)
--   talvo.pkg_inconsistencia_contabil.pendentes
--                                    the accounting inconsistencies recorded and
--                                    not yet written (a JSON array)
-- The session tables (pg_temp.talvo__talvo_session,
-- pg_temp.talvo_fis__inconsistencia_contabilizacao) are made by the driver on
-- connect from session_00_talvo.sql.

-- ------------------------------------------------------------------ helpers

-- A number that the embedded routines read from any value: a text that is a
-- number is that number, '' or NULL is NULL, anything else is ORA-06502.
CREATE OR REPLACE FUNCTION TALVO.QK_NUMERO(valor TEXT) RETURNS NUMERIC
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF valor IS NULL OR valor = '' THEN
    RETURN NULL;
  END IF;
  IF valor ~* '(nan|inf)' THEN
    RAISE invalid_text_representation;
  END IF;
  RETURN valor::NUMERIC;
EXCEPTION WHEN invalid_text_representation THEN
  RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-06502: PL/SQL: erro numérico ou de valor';
END
$$;

-- A setting of the session, NULL when absent or ''.
CREATE OR REPLACE FUNCTION TALVO.QK_LE(nome TEXT) RETURNS TEXT
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT NULLIF(current_setting(nome, true), '')
$$;

-- The day after the day of `data`: "up to day d" is "before the next day";
-- NULL has no limit.
CREATE OR REPLACE FUNCTION TALVO.QK_DIA_SEGUINTE(data TIMESTAMP) RETURNS TIMESTAMP
LANGUAGE SQL IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT date_trunc('day', COALESCE(data, TIMESTAMP '9999-12-31')) + INTERVAL '1 day'
$$;

-- ------------------------------------------------------------------ TALVO.PKG_TALVO

CREATE OR REPLACE FUNCTION TALVO.PKG_TALVO__SET_EMPRESA(p_empresa NUMERIC) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  PERFORM TALVO.QK_DEFINE('talvo.empresa', COALESCE(trim_scale(p_empresa), 0)::TEXT);
END
$$;
CREATE OR REPLACE FUNCTION TALVO.PKG_TALVO__SET_EMPRESA(p_empresa TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  PERFORM TALVO.PKG_TALVO__SET_EMPRESA(TALVO.QK_NUMERO(p_empresa));
END
$$;

-- NULL while the session has no company.
CREATE OR REPLACE FUNCTION TALVO.PKG_TALVO__GET_EMPRESA() RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT NULLIF(TALVO.QK_LE('talvo.empresa')::NUMERIC, 0)
$$;

-- The screen whose rights GET_NO_* answer for (0: the user's general rights).
CREATE OR REPLACE FUNCTION TALVO.PKG_TALVO__SET_PROGRAMA(p_programa NUMERIC) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  PERFORM TALVO.QK_DEFINE('talvo.pkg_talvo.programa', COALESCE(trunc(p_programa), 0)::BIGINT::TEXT);
END
$$;
CREATE OR REPLACE FUNCTION TALVO.PKG_TALVO__SET_PROGRAMA(p_programa TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  PERFORM TALVO.PKG_TALVO__SET_PROGRAMA(TALVO.QK_NUMERO(p_programa));
END
$$;

-- GET_NO_INSERT / GET_NO_UPDATE / GET_NO_DELETE: the user's row for the current
-- screen, else the user's row of program 0; NULL without a row.
CREATE OR REPLACE FUNCTION TALVO.QK_DIREITO(coluna TEXT) RETURNS NUMERIC
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  d TALVO.DIREITO_USUARIO%ROWTYPE;
BEGIN
  SELECT * INTO d FROM TALVO.DIREITO_USUARIO
   WHERE USUARIO = upper(TALVO.QK_USUARIO())
     AND CODIGO_PROGRAMA IN (COALESCE(TALVO.QK_LE('talvo.pkg_talvo.programa')::NUMERIC, 0), 0)
   ORDER BY CODIGO_PROGRAMA DESC
   LIMIT 1;
  RETURN CASE coluna WHEN 'NO_INSERT' THEN d.NO_INSERT WHEN 'NO_UPDATE' THEN d.NO_UPDATE ELSE d.NO_DELETE END;
END
$$;
CREATE OR REPLACE FUNCTION TALVO.PKG_TALVO__GET_NO_INSERT() RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT TALVO.QK_DIREITO('NO_INSERT') $$;
CREATE OR REPLACE FUNCTION TALVO.PKG_TALVO__GET_NO_UPDATE() RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT TALVO.QK_DIREITO('NO_UPDATE') $$;
CREATE OR REPLACE FUNCTION TALVO.PKG_TALVO__GET_NO_DELETE() RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT TALVO.QK_DIREITO('NO_DELETE') $$;

-- ------------------------------------------------------------------ TALVO

-- The session's language and number and date formats: Brazilian Portuguese.
CREATE OR REPLACE FUNCTION TALVO.SET_NLS_PARAMETERS() RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  PERFORM TALVO.QK_DEFINE('talvo.nls_language', 'BRAZILIAN PORTUGUESE');
  PERFORM TALVO.QK_DEFINE('talvo.nls_territory', 'BRAZIL');
  PERFORM TALVO.QK_DEFINE('talvo.nls_date_language', 'BRAZILIAN PORTUGUESE');
  PERFORM TALVO.QK_DEFINE('talvo.nls_date_format', 'DD/MM/YYYY');
  PERFORM TALVO.QK_DEFINE('talvo.nls_numeric_characters', ',.');
END
$$;

-- 1 when the session user may work in the company (an active company linked to
-- the user), else 0.
CREATE OR REPLACE FUNCTION TALVO.PERMISSAO_EMPRESA(p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN EXISTS (
           SELECT 1 FROM TALVO.USUARIO_EMPRESA UE, TALVO_FIS.EMPRESA E
            WHERE UE.USUARIO = upper(TALVO.QK_USUARIO()) AND UE.CODIGO_EMPRESA = p_empresa
              AND E.CODIGO_EMPRESA = UE.CODIGO_EMPRESA AND E.ATIVO = 1)
         THEN 1 ELSE 0 END
$$;
CREATE OR REPLACE FUNCTION TALVO.PERMISSAO_EMPRESA(p_empresa TEXT) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT TALVO.PERMISSAO_EMPRESA(TALVO.QK_NUMERO(p_empresa))
$$;

-- ------------------------------------------------------------------ TALVO.PKG_ERRO

-- The user-friendly text of a server error message: the message table's text
-- for the first pattern (in ID order) found in it, letter case of a-z ignored;
-- else, for an application error ("ORA-20nnn: text", maybe followed by more
-- lines), its own text; else the message as given.
CREATE OR REPLACE FUNCTION TALVO.PKG_ERRO__MENSAGEM_ERRO(p_mensagem TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  maiusculas CONSTANT TEXT := 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  minusculas CONSTANT TEXT := 'abcdefghijklmnopqrstuvwxyz';
  texto TEXT := translate(p_mensagem, maiusculas, minusculas);
  resposta TEXT;
  resto TEXT;
BEGIN
  IF p_mensagem IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT M.MENSAGEM INTO resposta
    FROM TALVO.MENSAGEM_ERRO M
   WHERE M.TEXTO_PROCURADO <> ''
     AND strpos(texto, translate(M.TEXTO_PROCURADO, maiusculas, minusculas)) > 0
   ORDER BY M.ID_MENSAGEM_ERRO
   LIMIT 1;
  IF FOUND THEN
    RETURN resposta;
  END IF;
  IF octet_length(p_mensagem) > 11 AND p_mensagem ~ '^ORA-20[0-9]{3}:' THEN
    resto := ltrim(split_part(replace(substr(p_mensagem, 11), E'\r', E'\n'), E'\n', 1), ' ');
    IF resto <> '' THEN
      RETURN resto;
    END IF;
  END IF;
  RETURN p_mensagem;
END
$$;

-- ------------------------------------------------------------------ TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL

-- The online accounting's record of one inconsistency of the session; kept
-- (in the session, surviving the rollback of the failed accounting) until
-- GRAVA_INCONSISTENCIA writes it or ZERA_INCONSISTENCIA forgets it. The sixth
-- argument, the company (NULL or 0: the session's company when written), is
-- this server's addition for the program's own records.
CREATE OR REPLACE FUNCTION TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA(
    p_data TIMESTAMP, p_chave NUMERIC, p_especie TEXT, p_documento TEXT, p_descricao TEXT,
    p_empresa NUMERIC DEFAULT NULL) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  pendentes JSONB := COALESCE(TALVO.QK_LE('talvo.pkg_inconsistencia_contabil.pendentes')::JSONB, '[]');
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  pendentes := pendentes || jsonb_build_array(jsonb_build_object(
    'empresa', NULLIF(p_empresa, 0), 'data', p_data, 'chave', COALESCE(p_chave, 0),
    'especie', NULLIF(p_especie, ''), 'documento', NULLIF(p_documento, ''), 'descricao', NULLIF(p_descricao, '')));
  PERFORM TALVO.QK_DEFINE('talvo.pkg_inconsistencia_contabil.pendentes', pendentes::TEXT);
END
$$;

-- Writes the session's recorded inconsistencies to its table (with the
-- session's company where the record has none) and forgets them.
CREATE OR REPLACE FUNCTION TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA() RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  INSERT INTO pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO
    (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
  SELECT COALESCE((r ->> 'empresa')::NUMERIC, TALVO.PKG_TALVO__GET_EMPRESA()), (r ->> 'data')::TIMESTAMP,
         (r ->> 'chave')::NUMERIC, r ->> 'especie', r ->> 'documento', r ->> 'descricao'
    FROM jsonb_array_elements(COALESCE(TALVO.QK_LE('talvo.pkg_inconsistencia_contabil.pendentes')::JSONB, '[]'))
         WITH ORDINALITY AS p(r, n)
   ORDER BY n;
  PERFORM TALVO.QK_DEFINE('talvo.pkg_inconsistencia_contabil.pendentes', '');
END
$$;

-- Forgets the recorded inconsistencies and empties the session's table (the
-- session's own: other sessions' rows stay).
CREATE OR REPLACE FUNCTION TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA() RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  PERFORM TALVO.QK_DEFINE('talvo.pkg_inconsistencia_contabil.pendentes', '');
  DELETE FROM pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO;
END
$$;

-- ------------------------------------------------------------------ TALVO_MAT stock

-- Stock ledger sums. Dates count whole days: a movement of any time of the
-- given day is in; a NULL "up to" date has no limit.

-- Stock of a material in one warehouse at a date.
CREATE OR REPLACE FUNCTION TALVO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(
    p_material NUMERIC, p_almoxarifado NUMERIC, p_data TIMESTAMP) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(CASE C.TIPO_MOVIMENTO WHEN 'E' THEN C.QUANTIDADE ELSE -C.QUANTIDADE END), 0)
    FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
   WHERE C.CODIGO_MATERIAL = p_material AND C.CODIGO_ALMOXARIFADO = p_almoxarifado
     AND C.DATA_SALDO < TALVO.QK_DIA_SEGUINTE(p_data)
$$;

-- Stock of a material in the warehouses of a company (NULL: all) at a date.
CREATE OR REPLACE FUNCTION TALVO_MAT.ESTOQUE_ATUAL(
    p_material NUMERIC, p_data TIMESTAMP, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(CASE C.TIPO_MOVIMENTO WHEN 'E' THEN C.QUANTIDADE ELSE -C.QUANTIDADE END), 0)
    FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
    JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
   WHERE C.CODIGO_MATERIAL = p_material AND C.DATA_SALDO < TALVO.QK_DIA_SEGUINTE(p_data)
     AND (p_empresa IS NULL OR A.CODIGO_EMPRESA = p_empresa)
$$;

-- Average cost: the value of the receipts up to the date over their quantity; 0 without receipts.
CREATE OR REPLACE FUNCTION TALVO_MAT.CUSTO_MEDIO(
    p_material NUMERIC, p_data TIMESTAMP, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(round(SUM(C.VALOR_TOTAL) / NULLIF(SUM(C.QUANTIDADE), 0), 6), 0)
    FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
    JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
   WHERE C.CODIGO_MATERIAL = p_material AND C.TIPO_MOVIMENTO = 'E'
     AND C.DATA_SALDO < TALVO.QK_DIA_SEGUINTE(p_data)
     AND (p_empresa IS NULL OR A.CODIGO_EMPRESA = p_empresa)
$$;

CREATE OR REPLACE FUNCTION TALVO_MAT.DATA_ULTIMA_ENTRADA(p_material NUMERIC, p_data TIMESTAMP) RETURNS TIMESTAMP
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT MAX(C.DATA_SALDO) FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
   WHERE C.CODIGO_MATERIAL = p_material AND C.TIPO_MOVIMENTO = 'E'
     AND C.DATA_SALDO < TALVO.QK_DIA_SEGUINTE(p_data)
$$;

CREATE OR REPLACE FUNCTION TALVO_MAT.DATA_ULTIMA_SAIDA(p_material NUMERIC) RETURNS TIMESTAMP
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT MAX(C.DATA_SALDO) FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
   WHERE C.CODIGO_MATERIAL = p_material AND C.TIPO_MOVIMENTO = 'S'
$$;

-- Fiscal figures of an incoming invoice, from its items: the nature of the
-- operation (also the one whose name prints: a return would carry its own),
-- the ICMS base (items with a rate), the ICMS and IPI amounts, the highest rate.
CREATE OR REPLACE FUNCTION TALVO_MAT.F_NATUREZA_OPERACAO(p_nota NUMERIC) RETURNS TEXT
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CODIGO_NATUREZA_OPERACAO FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = p_nota
$$;
CREATE OR REPLACE FUNCTION TALVO_MAT.NATUREZA_DEVOLUCAO(p_nota NUMERIC) RETURNS TEXT
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT TALVO_MAT.F_NATUREZA_OPERACAO(p_nota) $$;
CREATE OR REPLACE FUNCTION TALVO_MAT.F_BASE_ICMS(p_nota NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(CASE WHEN ICMS > 0 THEN VALOR_TOTAL ELSE 0 END), 0)
    FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = p_nota
$$;
CREATE OR REPLACE FUNCTION TALVO_MAT.F_VALOR_ICMS(p_nota NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(round(SUM(VALOR_TOTAL * ICMS / 100), 2), 0)
    FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = p_nota
$$;
CREATE OR REPLACE FUNCTION TALVO_MAT.F_VALOR_IPI(p_nota NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(VALOR_IPI), 0) FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = p_nota
$$;
CREATE OR REPLACE FUNCTION TALVO_MAT.F_ALIQUOTA_ICMS(p_nota NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(MAX(ICMS), 0) FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = p_nota
$$;

-- Receipts ('E') or issues ('S') of a material from day p_inicio to day
-- p_fim in the warehouses of company p_empresa (NULL: all).
CREATE OR REPLACE FUNCTION TALVO_MAT.QK_MOVIMENTOS(
    p_material NUMERIC, p_tipo TEXT, p_inicio TIMESTAMP, p_fim TIMESTAMP, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(C.QUANTIDADE), 0) FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
    JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
   WHERE C.CODIGO_MATERIAL = p_material AND C.TIPO_MOVIMENTO = p_tipo
     AND C.DATA_SALDO >= date_trunc('day', p_inicio) AND C.DATA_SALDO < date_trunc('day', p_fim) + INTERVAL '1 day'
     AND (p_empresa IS NULL OR A.CODIGO_EMPRESA = p_empresa)
$$;
CREATE OR REPLACE FUNCTION TALVO_MAT.ENTRADAS(
    p_material NUMERIC, p_inicio TIMESTAMP, p_fim TIMESTAMP, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT TALVO_MAT.QK_MOVIMENTOS(p_material, 'E', p_inicio, p_fim, p_empresa)
$$;
CREATE OR REPLACE FUNCTION TALVO_MAT.SAIDAS(
    p_material NUMERIC, p_inicio TIMESTAMP, p_fim TIMESTAMP, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT TALVO_MAT.QK_MOVIMENTOS(p_material, 'S', p_inicio, p_fim, p_empresa)
$$;

-- Issues of material p_material in warehouse p_almoxarifado in the month of
-- p_data ("AT") or in the month before ("AN").
CREATE OR REPLACE FUNCTION TALVO_MAT.CONSUMO_ACUMULADO(
    p_almoxarifado NUMERIC, p_material NUMERIC, p_data TIMESTAMP, p_mes TEXT) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(C.QUANTIDADE), 0) FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
   WHERE C.CODIGO_MATERIAL = p_material AND C.CODIGO_ALMOXARIFADO = p_almoxarifado AND C.TIPO_MOVIMENTO = 'S'
     AND C.DATA_SALDO >= date_trunc('month', p_data)
                         - CASE p_mes WHEN 'AN' THEN INTERVAL '1 month' ELSE INTERVAL '0' END
     AND C.DATA_SALDO < date_trunc('month', p_data)
                        + CASE p_mes WHEN 'AN' THEN INTERVAL '0' ELSE INTERVAL '1 month' END
$$;

-- Issues from day p_inicio to day p_fim (all warehouses) divided by the p_meses months they span.
CREATE OR REPLACE FUNCTION TALVO_MAT.CONSUMO_MEDIO_PERIODO_MES(
    p_material NUMERIC, p_inicio TIMESTAMP, p_fim TIMESTAMP, p_meses NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(C.QUANTIDADE), 0) / COALESCE(NULLIF(p_meses, 0), 1)
    FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
   WHERE C.CODIGO_MATERIAL = p_material AND C.TIPO_MOVIMENTO = 'S'
     AND C.DATA_SALDO >= date_trunc('day', p_inicio) AND C.DATA_SALDO < date_trunc('day', p_fim) + INTERVAL '1 day'
$$;

-- Issues from day p_inicio to day p_fim in the warehouses of company
-- p_empresa (NULL: all), per 30 days of the period.
CREATE OR REPLACE FUNCTION TALVO_MAT.CONSUMO_MEDIO_PERIODO(
    p_material NUMERIC, p_inicio TIMESTAMP, p_fim TIMESTAMP, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(C.QUANTIDADE), 0) * 30
         / CASE WHEN p_inicio IS NOT NULL AND p_fim IS NOT NULL
                THEN GREATEST(1, (p_fim::DATE - p_inicio::DATE) + 1) END
    FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
    JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
   WHERE C.CODIGO_MATERIAL = p_material AND C.TIPO_MOVIMENTO = 'S'
     AND C.DATA_SALDO >= date_trunc('day', p_inicio) AND C.DATA_SALDO < date_trunc('day', p_fim) + INTERVAL '1 day'
     AND (p_empresa IS NULL OR A.CODIGO_EMPRESA = p_empresa)
$$;

-- ------------------------------------------------------------------ TALVO_MAT packages

-- Quantity still to be received on the open purchase orders of a material
-- (of company p_empresa; NULL or 0: all).
CREATE OR REPLACE FUNCTION TALVO_MAT.PKG_ORDEM_COMPRA__QUANTIDADE_PENDENTE(
    p_material NUMERIC, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(GREATEST(I.QUANTIDADE - I.QUANTIDADE_RECEBIDA, 0)), 0)
    FROM TALVO_MAT.ITEM_ORDEM_COMPRA I
    JOIN TALVO_MAT.ORDEM_COMPRA O ON O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA
   WHERE I.CODIGO_MATERIAL = p_material AND O.SITUACAO <> 'C'
     AND (COALESCE(p_empresa, 0) = 0 OR O.CODIGO_EMPRESA = p_empresa)
$$;
CREATE OR REPLACE FUNCTION TALVO_MAT.PKG_ORDEM_COMPRA__QUANTIDADE_PENDENTE(p_material NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT TALVO_MAT.PKG_ORDEM_COMPRA__QUANTIDADE_PENDENTE(p_material, NULL)
$$;

-- Open requested quantity of a material (warehouse and company: 0 or NULL,
-- all) requested up to day p_data, leaving out request p_ano/p_numero. A
-- request is open until a purchase process takes it.
CREATE OR REPLACE FUNCTION TALVO_MAT.PKG_SOLICITACAO_COMPRA__QUANTIDADE_SOLICITACAO(
    p_material NUMERIC, p_almoxarifado NUMERIC, p_empresa NUMERIC, p_data TIMESTAMP,
    p_ano NUMERIC, p_numero NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(S.QUANTIDADE), 0) FROM TALVO_MAT.SOLICITACAO_COMPRA S
   WHERE S.CODIGO_MATERIAL = p_material AND S.NUMERO_PROCESSO IS NULL
     AND (COALESCE(p_almoxarifado, 0) = 0 OR S.CODIGO_ALMOXARIFADO = p_almoxarifado)
     AND (COALESCE(p_empresa, 0) = 0 OR S.CODIGO_EMPRESA = p_empresa)
     AND S.DATA < TALVO.QK_DIA_SEGUINTE(p_data)
     AND NOT (S.ANO_SOLICITACAO IS NOT DISTINCT FROM p_ano AND S.NUMERO_SOLICITACAO IS NOT DISTINCT FROM p_numero)
$$;

-- Average monthly issues of the three whole months before the month of
-- p_data in company p_empresa (NULL: all).
CREATE OR REPLACE FUNCTION TALVO_MAT.PKG_SOLICITACAO_COMPRA__CONSUMO_MEDIO_TRIMESTRE(
    p_material NUMERIC, p_data TIMESTAMP, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(SUM(C.QUANTIDADE), 0) / 3.0 FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
    JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
   WHERE C.CODIGO_MATERIAL = p_material AND C.TIPO_MOVIMENTO = 'S'
     AND C.DATA_SALDO >= date_trunc('month', p_data) - INTERVAL '3 months'
     AND C.DATA_SALDO < date_trunc('month', p_data)
     AND (p_empresa IS NULL OR A.CODIGO_EMPRESA = p_empresa)
$$;

-- Average monthly issues of the three whole months before the month of p_data, all warehouses.
CREATE OR REPLACE FUNCTION TALVO_MAT.CONSUMO_MEDIO(p_material NUMERIC, p_data TIMESTAMP) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT TALVO_MAT.PKG_SOLICITACAO_COMPRA__CONSUMO_MEDIO_TRIMESTRE(p_material, p_data, NULL)
$$;

-- Unit price of the latest receipt up to day p_data in company p_empresa (NULL: all).
CREATE OR REPLACE FUNCTION TALVO_MAT.PKG_SOLICITACAO_COMPRA__VALOR_ULTIMA_COMPRA(
    p_material NUMERIC, p_data TIMESTAMP, p_empresa NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT round(C.VALOR_TOTAL / NULLIF(C.QUANTIDADE, 0), 6) FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE C
    JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
   WHERE C.CODIGO_MATERIAL = p_material AND C.TIPO_MOVIMENTO = 'E'
     AND C.DATA_SALDO < TALVO.QK_DIA_SEGUINTE(p_data)
     AND (p_empresa IS NULL OR A.CODIGO_EMPRESA = p_empresa)
   ORDER BY C.DATA_SALDO DESC, C.ID_CONTA_CORRENTE_ESTOQUE DESC
   LIMIT 1
$$;

-- ------------------------------------------------------------------ TALVO_FIS.PKG_CONTA_CONTABIL

-- 1 when the accounting account has sub-accounts, else 0.
CREATE OR REPLACE FUNCTION TALVO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(p_conta NUMERIC) RETURNS NUMERIC
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM TALVO_FIS.CONTA_CONTABIL F WHERE F.CODIGO_CONTA_PAI = p_conta)
              THEN 1 ELSE 0 END
$$;

-- ------------------------------------------------------------------ TALVO_VEN.PKG_PRODUTO

-- The products of a material get the parameters a new product starts with
-- where they have none, and are marked as changed for the sales side.
CREATE OR REPLACE FUNCTION TALVO_VEN.PKG_PRODUTO__SETAR_PARAMETROS_INCIAIS(p_material NUMERIC) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  UPDATE TALVO_VEN.PRODUTO
     SET QUANTIDADE_CAIXA = COALESCE(QUANTIDADE_CAIXA, 1), PRINCIPAL = COALESCE(PRINCIPAL, 1),
         DIAS_VALIDADE = COALESCE(DIAS_VALIDADE, 0), DIAS_INCUBACAO = COALESCE(DIAS_INCUBACAO, 0),
         METODO_CONVERSAO_UNIDADE = COALESCE(METODO_CONVERSAO_UNIDADE, 'E'), ALTERADO = 1
   WHERE CODIGO_MATERIAL = p_material;
END
$$;
