-- TALVO database on the PostgreSQL server, base schema (the embedded file's
-- main_00_talvo.sql; with main_10 and side_00 it makes schema version 2).
--
-- The TALVO schemas are real schemas (TALVO_FIS.EMPRESA is the table empresa of
-- schema talvo_fis); names are written unquoted, so the catalogue keeps them in
-- lower case. Column types are the server's (TEXT, NUMERIC, TIMESTAMP(0),
-- BYTEA); every column's Oracle declared type (VARCHAR2(60), NUMBER(10,2),
-- DATE, CLOB, BLOB), as the embedded file declares it, is its column comment,
-- written by TALVO.QK_TIPOS_ORACLE, which also writes the table's column rules:
-- a text longer, in characters, than its VARCHAR2(n)/CHAR(n) raises ORA-12899
-- naming the column, a number beyond its NUMBER(p,s) raises ORA-01438, on
-- insert and on update of the changed values (as the embedded file's
-- QK_COLUMNS_* triggers do). PostgreSQL's own varchar(n)/numeric(p,s) would be
-- checked before any trigger and name no column, so they are not used.
-- Constraint names are declared as the embedded driver reports them: PK_<TABLE>,
-- UK_<TABLE>, FK_<TABLE>_<PARENT> (_2 ... for further keys to the same parent),
-- CK_<TABLE>.
--
-- Functions named QK_* in schema TALVO are this server's own helpers (the
-- embedded file has their like in C++); they are not TALVO routines.

CREATE SCHEMA TALVO;
CREATE SCHEMA TALVO_FIS;
CREATE SCHEMA TALVO_MAT;
CREATE SCHEMA TALVO_VEN;

-- ------------------------------------------------------------------ helpers

-- USER of the session: the user the session works as (talvo.user, which the
-- driver keeps), else the login role.
CREATE FUNCTION TALVO.QK_USUARIO() RETURNS TEXT
LANGUAGE SQL STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(NULLIF(current_setting('talvo.user', true), ''), upper(session_user))
$$;

-- What every routine that changes the session or the data runs first: inside
-- a read-only transaction (a user's text) it raises instead of acting.
CREATE FUNCTION TALVO.QK_FORA_DE_LEITURA() RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF current_setting('transaction_read_only') = 'on' THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-14551: cannot perform a DML operation inside a query', ERRCODE = 'P0001';
  END IF;
END
$$;

-- Writes a session setting (talvo.<name>; the whole name quoted, as "user" is
-- a reserved word: SET "talvo.user" = ...). With SET, which needs no right on
-- set_config (revoked from PUBLIC by the administrator's script); never inside
-- a read-only transaction. Like every setting it would roll back with the
-- transaction; the driver puts the talvo.% settings back after a rollback, so
-- the session keeps them as Oracle keeps package state.
CREATE FUNCTION TALVO.QK_DEFINE(nome TEXT, valor TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM TALVO.QK_FORA_DE_LEITURA();
  IF nome !~ '^talvo\.[a-z0-9_.]+$' THEN
    RAISE EXCEPTION 'nome de configuração inválido: %', nome;
  END IF;
  EXECUTE format('SET %I = %L', nome, COALESCE(valor, ''));
END
$$;

-- The column rules of a table (trigger QK_COLUMNS). Arguments, one per ruled
-- column in the table's order: 'COLUMN:n' (a text of at most n characters) or
-- 'COLUMN:p,s' (a number of precision p and scale s). On an update only the
-- values that change are checked, so a row kept from before a rule can still
-- change in its other columns.
CREATE FUNCTION TALVO.QK_CONFERE_COLUNAS() RETURNS TRIGGER
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  novo JSONB := to_jsonb(NEW);
  velho JSONB := CASE WHEN TG_OP = 'UPDATE' THEN to_jsonb(OLD) END;
  regra TEXT;
  coluna TEXT;
  limite TEXT;
  valor JSONB;
  atual INTEGER;
  numero NUMERIC;
  escala INTEGER;
BEGIN
  FOREACH regra IN ARRAY TG_ARGV LOOP
    coluna := split_part(regra, ':', 1);
    valor := novo -> lower(coluna);
    CONTINUE WHEN valor IS NULL OR jsonb_typeof(valor) = 'null';
    CONTINUE WHEN velho IS NOT NULL AND valor = velho -> lower(coluna);
    limite := split_part(regra, ':', 2);
    IF strpos(limite, ',') = 0 THEN
      atual := char_length(valor #>> '{}');
      IF atual > limite::INTEGER THEN
        RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = format(
          'ORA-12899: value too large for column "%s"."%s"."%s" (actual: %s, maximum: %s)',
          upper(TG_TABLE_SCHEMA), upper(TG_TABLE_NAME), coluna, atual, limite);
      END IF;
    ELSE
      numero := abs((valor #>> '{}')::NUMERIC);
      escala := split_part(limite, ',', 2)::INTEGER;
      IF round(numero, escala) >= 10::NUMERIC ^ (split_part(limite, ',', 1)::INTEGER - escala) THEN
        RAISE EXCEPTION USING ERRCODE = 'P0001',
          MESSAGE = 'ORA-01438: value larger than specified precision allowed for this column';
      END IF;
    END IF;
  END LOOP;
  RETURN NEW;
END
$$;

-- The server type that holds an Oracle declared type ('' when there is none).
CREATE FUNCTION TALVO.QK_TIPO_DO_SERVIDOR(tipo TEXT) RETURNS TEXT
LANGUAGE SQL IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN tipo ~ '^(VARCHAR2|VARCHAR|NVARCHAR2|CHAR|NCHAR)\(\d+\)$' OR tipo = 'CLOB' THEN 'text'
    WHEN tipo ~ '^NUMBER(\(\d+(,\d+)?\))?$' OR tipo = 'INTEGER' THEN 'numeric'
    WHEN tipo = 'DATE' THEN 'timestamp(0) without time zone'
    WHEN tipo = 'BLOB' THEN 'bytea'
    ELSE ''
  END
$$;

-- Declares the Oracle types of columns of a table or view: `tipos` holds one
-- "COLUMN TYPE" per line. Each becomes the column's comment (checked against
-- the column's server type); then the table's column rules are written again
-- from the comments of all its columns, so that a step that adds columns
-- declares only those.
CREATE FUNCTION TALVO.QK_TIPOS_ORACLE(objeto TEXT, tipos TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  rel REGCLASS := objeto::REGCLASS;
  linha TEXT;
  partes TEXT[];
  servidor TEXT;
  regras TEXT[] := '{}';
  r RECORD;
BEGIN
  FOREACH linha IN ARRAY regexp_split_to_array(tipos, '\n') LOOP
    linha := btrim(linha, E' \t\r');
    CONTINUE WHEN linha = '';
    partes := regexp_match(linha, '^([A-Z0-9_$#]+)\s+([A-Z0-9]+(\(\d+(,\d+)?\))?)$');
    IF partes IS NULL THEN
      RAISE EXCEPTION 'tipo Oracle mal declarado em %: "%"', objeto, linha;
    END IF;
    SELECT format_type(a.atttypid, a.atttypmod) INTO servidor
      FROM pg_catalog.pg_attribute a
     WHERE a.attrelid = rel AND a.attname = lower(partes[1]) AND NOT a.attisdropped;
    IF servidor IS NULL THEN
      RAISE EXCEPTION 'a coluna % de % não existe', partes[1], objeto;
    END IF;
    IF servidor <> TALVO.QK_TIPO_DO_SERVIDOR(partes[2]) THEN
      RAISE EXCEPTION 'a coluna % de % é % no servidor e não pode ser %', partes[1], objeto, servidor, partes[2];
    END IF;
    EXECUTE format('COMMENT ON COLUMN %s.%I IS %L', rel, lower(partes[1]), partes[2]);
  END LOOP;
  IF (SELECT relkind FROM pg_catalog.pg_class WHERE oid = rel) <> 'r' THEN
    RETURN;
  END IF;
  FOR r IN SELECT upper(a.attname) AS coluna,
                  regexp_match(col_description(a.attrelid, a.attnum), '^([A-Z0-9]+)\((\d+)(,(\d+))?\)$') AS t
             FROM pg_catalog.pg_attribute a
            WHERE a.attrelid = rel AND a.attnum > 0 AND NOT a.attisdropped
            ORDER BY a.attnum LOOP
    CONTINUE WHEN r.t IS NULL;
    IF r.t[1] IN ('VARCHAR2', 'VARCHAR', 'NVARCHAR2', 'CHAR', 'NCHAR') THEN
      regras := regras || (r.coluna || ':' || r.t[2]);
    ELSIF r.t[1] = 'NUMBER' AND r.t[2]::INTEGER > 0 THEN
      regras := regras || (r.coluna || ':' || r.t[2] || ',' || COALESCE(r.t[4], '0'));
    END IF;
  END LOOP;
  IF EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = rel AND tgname = 'qk_columns') THEN
    EXECUTE format('DROP TRIGGER QK_COLUMNS ON %s', rel);
  END IF;
  IF cardinality(regras) > 0 THEN
    EXECUTE format('CREATE TRIGGER QK_COLUMNS BEFORE INSERT OR UPDATE ON %s FOR EACH ROW '
                   'EXECUTE FUNCTION TALVO.QK_CONFERE_COLUNAS(%s)',
                   rel, (SELECT string_agg(quote_literal(x), ', ') FROM unnest(regras) x));
  END IF;
END
$$;

-- The columns of a view that show a table's column of the same name take its
-- Oracle type (a view over T.* and a few columns of other tables).
CREATE FUNCTION TALVO.QK_TIPOS_DA_TABELA(visao TEXT, tabela TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r RECORD;
BEGIN
  FOR r IN SELECT v.attname, col_description(t.attrelid, t.attnum) AS tipo
             FROM pg_catalog.pg_attribute v
             JOIN pg_catalog.pg_attribute t ON t.attrelid = tabela::REGCLASS AND t.attname = v.attname
            WHERE v.attrelid = visao::REGCLASS AND v.attnum > 0 AND t.attnum > 0
              AND col_description(t.attrelid, t.attnum) IS NOT NULL LOOP
    EXECUTE format('COMMENT ON COLUMN %s.%I IS %L', visao::REGCLASS, r.attname, r.tipo);
  END LOOP;
END
$$;

-- A column's value (from to_jsonb of a row) as the change log writes it: a
-- number as its plain decimal text, a date (server type `tipo`) as
-- DD/MM/YYYY HH24:MI:SS, a text as it is.
CREATE FUNCTION TALVO.QK_TEXTO_DO_VALOR(valor JSONB, tipo TEXT) RETURNS TEXT
LANGUAGE SQL IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN valor IS NULL OR jsonb_typeof(valor) = 'null' THEN NULL
    WHEN jsonb_typeof(valor) = 'number' THEN trim_scale((valor #>> '{}')::NUMERIC)::TEXT
    WHEN tipo LIKE 'timestamp%' THEN to_char((valor #>> '{}')::TIMESTAMP, 'DD/MM/YYYY HH24:MI:SS')
    ELSE valor #>> '{}'
  END
$$;

-- ------------------------------------------------------------------ DUAL

-- Oracle's DUAL keeps its single row: statements such as
-- "UPDATE DUAL SET DUMMY = DUMMY" use it.
CREATE TABLE TALVO.DUAL (
  DUMMY                         TEXT
);
COMMENT ON COLUMN TALVO.DUAL.DUMMY IS 'VARCHAR2(1)';
INSERT INTO TALVO.DUAL (DUMMY) VALUES ('X');

CREATE FUNCTION TALVO.DUAL_SO_UMA_LINHA() RETURNS TRIGGER
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'P0001',
    MESSAGE = 'ORA-01031: privilégios insuficientes (DUAL tem uma só linha)';
END
$$;
CREATE TRIGGER DUAL_SO_UMA_LINHA_INS BEFORE INSERT ON TALVO.DUAL
  FOR EACH ROW EXECUTE FUNCTION TALVO.DUAL_SO_UMA_LINHA();
CREATE TRIGGER DUAL_SO_UMA_LINHA_DEL BEFORE DELETE ON TALVO.DUAL
  FOR EACH ROW EXECUTE FUNCTION TALVO.DUAL_SO_UMA_LINHA();

-- ------------------------------------------------------------------ tables

-- Schema version of the database (the same rows as the embedded file's); the
-- program refuses a database of a version it cannot use.
CREATE TABLE TALVO.QUIRMAK_SCHEMA (
  VERSAO                        NUMERIC        NOT NULL,
  CRIADO_EM                     TIMESTAMP(0)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO.QUIRMAK_SCHEMA', '
  VERSAO                        NUMBER(10)
  CRIADO_EM                     DATE
');

-- System configuration: one row of switches.
CREATE TABLE TALVO.CONFIG_TALVO (
  ATIVA_CAD_PRODUTO_SUPRIMENTO  NUMERIC,
  FAIXA_NUMERICA_ATIVAR         NUMERIC,
  FAIXA_NUMERICA_SUPRIMENTO_INI NUMERIC,
  FAIXA_NUMERICA_SUPRIMENTO_FIM NUMERIC,
  FAIXA_NUMERICA_SERVICO_INI    NUMERIC,
  FAIXA_NUMERICA_SERVICO_FIM    NUMERIC,
  OBRIGATORIO_NCM               TEXT,
  UTILIZA_REPLICACAO_DADOS      NUMERIC,
  PLANO_CONTAS_UNIFICADO        NUMERIC,
  UTILIZA_GRUPO_CONTAS          NUMERIC,
  UTILIZA_BAIXA_SOLICIT_COMPRA  NUMERIC,
  UTILIZA_LEAD_TIME             NUMERIC
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO.CONFIG_TALVO', '
  ATIVA_CAD_PRODUTO_SUPRIMENTO  NUMBER(1)
  FAIXA_NUMERICA_ATIVAR         NUMBER(1)
  FAIXA_NUMERICA_SUPRIMENTO_INI NUMBER(10)
  FAIXA_NUMERICA_SUPRIMENTO_FIM NUMBER(10)
  FAIXA_NUMERICA_SERVICO_INI    NUMBER(10)
  FAIXA_NUMERICA_SERVICO_FIM    NUMBER(10)
  OBRIGATORIO_NCM               VARCHAR2(1)
  UTILIZA_REPLICACAO_DADOS      NUMBER(1)
  PLANO_CONTAS_UNIFICADO        NUMBER(1)
  UTILIZA_GRUPO_CONTAS          NUMBER(1)
  UTILIZA_BAIXA_SOLICIT_COMPRA  NUMBER(1)
  UTILIZA_LEAD_TIME             NUMBER(1)
');

-- Companies of the group. LOGOTIPO holds the company's logo as an image file.
CREATE TABLE TALVO_FIS.EMPRESA (
  CODIGO_EMPRESA                NUMERIC        NOT NULL,
  RAZAO_SOCIAL                  TEXT           NOT NULL,
  NOME_FANTASIA                 TEXT,
  CNPJ                          TEXT,
  INSCRICAO_ESTADUAL            TEXT,
  ENDERECO                      TEXT,
  NUMERO                        TEXT,
  BAIRRO                        TEXT,
  CIDADE                        TEXT,
  UF                            TEXT,
  CEP                           TEXT,
  TELEFONE                      TEXT,
  CODIGO_EMPRESA_MATRIZ         NUMERIC,
  ATIVO                         NUMERIC        DEFAULT 1 NOT NULL,
  LOGOTIPO                      BYTEA,
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_FIS.EMPRESA', '
  CODIGO_EMPRESA                NUMBER(5)
  RAZAO_SOCIAL                  VARCHAR2(60)
  NOME_FANTASIA                 VARCHAR2(60)
  CNPJ                          VARCHAR2(18)
  INSCRICAO_ESTADUAL            VARCHAR2(20)
  ENDERECO                      VARCHAR2(60)
  NUMERO                        VARCHAR2(10)
  BAIRRO                        VARCHAR2(40)
  CIDADE                        VARCHAR2(40)
  UF                            VARCHAR2(2)
  CEP                           VARCHAR2(9)
  TELEFONE                      VARCHAR2(20)
  CODIGO_EMPRESA_MATRIZ         NUMBER(5)
  ATIVO                         NUMBER(1)
  LOGOTIPO                      BLOB
');

-- Database users known to the system and the companies each may work in
-- (talvo.permissao_empresa).
CREATE TABLE TALVO.USUARIO (
  USUARIO                       TEXT           NOT NULL,
  NOME                          TEXT,
  ATIVO                         NUMERIC        DEFAULT 1 NOT NULL,
  CONSTRAINT PK_USUARIO PRIMARY KEY (USUARIO)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO.USUARIO', '
  USUARIO                       VARCHAR2(30)
  NOME                          VARCHAR2(60)
  ATIVO                         NUMBER(1)
');

CREATE TABLE TALVO.USUARIO_EMPRESA (
  USUARIO                       TEXT           NOT NULL,
  CODIGO_EMPRESA                NUMERIC        NOT NULL,
  CONSTRAINT FK_USUARIO_EMPRESA_USUARIO FOREIGN KEY (USUARIO) REFERENCES TALVO.USUARIO (USUARIO),
  CONSTRAINT FK_USUARIO_EMPRESA_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES TALVO_FIS.EMPRESA (CODIGO_EMPRESA),
  CONSTRAINT PK_USUARIO_EMPRESA PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO.USUARIO_EMPRESA', '
  USUARIO                       VARCHAR2(30)
  CODIGO_EMPRESA                NUMBER(5)
');

-- Rights of a user on a screen (CODIGO_PROGRAMA, the number that the screens'
-- statements carry in their /*PRG# n*/ tag). The row of program 0 applies to every
-- screen without a row of its own. 1 denies; 0 or null allows.
CREATE TABLE TALVO.DIREITO_USUARIO (
  USUARIO                       TEXT           NOT NULL,
  CODIGO_PROGRAMA               NUMERIC        DEFAULT 0 NOT NULL,
  NO_INSERT                     NUMERIC,
  NO_UPDATE                     NUMERIC,
  NO_DELETE                     NUMERIC,
  CONSTRAINT PK_DIREITO_USUARIO PRIMARY KEY (USUARIO, CODIGO_PROGRAMA)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO.DIREITO_USUARIO', '
  USUARIO                       VARCHAR2(30)
  CODIGO_PROGRAMA               NUMBER(10)
  NO_INSERT                     NUMBER(1)
  NO_UPDATE                     NUMBER(1)
  NO_DELETE                     NUMBER(1)
');

-- Friendly texts of server errors (talvo.pkg_erro.mensagem_erro): the first row,
-- in ID order, whose TEXTO_PROCURADO occurs in the error text (letter case of a-z
-- ignored) gives the text shown to the user.
CREATE TABLE TALVO.MENSAGEM_ERRO (
  ID_MENSAGEM_ERRO              NUMERIC        NOT NULL,
  TEXTO_PROCURADO               TEXT           NOT NULL,
  MENSAGEM                      TEXT           NOT NULL,
  CONSTRAINT PK_MENSAGEM_ERRO PRIMARY KEY (ID_MENSAGEM_ERRO)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO.MENSAGEM_ERRO', '
  ID_MENSAGEM_ERRO              NUMBER(10)
  TEXTO_PROCURADO               VARCHAR2(200)
  MENSAGEM                      VARCHAR2(2000)
');

-- Export (label) layouts.
CREATE TABLE TALVO_VEN.LAYOUT_EXP (
  ID_LAYOUT_EXP                 NUMERIC        NOT NULL,
  DESCRICAO                     TEXT           NOT NULL,
  ATIVO                         NUMERIC        DEFAULT 1 NOT NULL,
  CONSTRAINT PK_LAYOUT_EXP PRIMARY KEY (ID_LAYOUT_EXP)
);
SELECT TALVO.QK_TIPOS_ORACLE('TALVO_VEN.LAYOUT_EXP', '
  ID_LAYOUT_EXP                 NUMBER(10)
  DESCRICAO                     VARCHAR2(60)
  ATIVO                         NUMBER(1)
');
