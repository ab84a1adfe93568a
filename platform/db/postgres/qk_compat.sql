-- The compatibility schema `qk`: what the translator's PostgreSQL text calls
-- where neither PostgreSQL nor orafce behaves as the Oracle server the system
-- was written for. Run once per database, after CREATE EXTENSION orafce and
-- before the TALVO schema steps; it can run again.
--
-- Rules kept by every function here:
--   - a text result that comes out empty is NULL ('' is NULL);
--   - numbers are written as the server writes them (1.5, .5, -.5, 100), with
--     the session's decimal character (talvo.nls_numeric_characters);
--   - dates are timestamp(0) values; arithmetic is in days (the operators at the
--     end, found through search_path = talvo, qk, pg_catalog, public);
--   - the session's language parameters are the settings talvo.nls_date_format
--     (default DD/MM/YYYY), talvo.nls_numeric_characters (default '.,') and
--     talvo.nls_date_language (Portuguese month and day names when it names
--     PORTUGUESE); the clock offset of tests is qk.clock_offset (days).
--
-- SQL functions of one SELECT are inlined by the planner, so an index on a
-- column still serves a condition written through them.

CREATE SCHEMA IF NOT EXISTS qk;
GRANT USAGE ON SCHEMA qk TO PUBLIC;

-- ---------------------------------------------------------------------------
-- The session

-- SYSDATE: the server's local time to the second plus the session's offset.
CREATE OR REPLACE FUNCTION qk.sysdate() RETURNS timestamp
LANGUAGE sql STABLE AS $$
  SELECT date_trunc('second', localtimestamp
         + make_interval(secs => pg_catalog.round(coalesce(nullif(current_setting('qk.clock_offset', true), ''), '0')::numeric * 86400)::double precision))::timestamp
$$;

-- USER: the user the session works as, the same name on the embedded file and
-- on the server: the connection's USER NAME (talvo.user, which the driver
-- keeps in step with the session) or, when the session names none, the login
-- role, in upper case as Oracle names users. The rights of the system's
-- statements (GU.USUARIO = TRIM(USER)), the TALVO routines and the users
-- stamped on rows all read this one name.
CREATE OR REPLACE FUNCTION qk.session_user_name() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('talvo.user', true), ''), pg_catalog.upper(session_user::text))
$$;

-- SYS_CONTEXT('USERENV', name): the session's user; NULL for what is not kept.
CREATE OR REPLACE FUNCTION qk.sys_context(namespace text, name text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN pg_catalog.upper(namespace) = 'USERENV' AND pg_catalog.upper(name) IN ('SESSION_USER', 'CURRENT_USER') THEN qk.session_user_name()
              WHEN pg_catalog.upper(namespace) = 'USERENV' AND pg_catalog.upper(name) = 'CURRENT_SCHEMA' THEN 'TALVO' END
$$;

-- ROWID: the version of the row that the server holds now, as text: its place
-- (ctid) and the transaction that wrote it (xmin). A change writes a new
-- version elsewhere, so an old ROWID then finds nothing; the place alone could
-- be taken by another row's version.
CREATE OR REPLACE FUNCTION qk.rowid(place tid, writer xid) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT place::text || writer::text $$;

-- SEQ.NEXTVAL / SEQ.CURRVAL: the server's nextval and currval, with Oracle's
-- errors: a sequence that does not exist is ORA-02289 (the server would say
-- that a relation does not exist, as of a table), CURRVAL before the
-- session's first NEXTVAL is ORA-08002, both in the embedded file's words.
CREATE OR REPLACE FUNCTION qk.sequence_of(seq text) RETURNS regclass
LANGUAGE plpgsql STABLE AS $$
DECLARE
  r regclass := pg_catalog.to_regclass(seq);
BEGIN
  IF r IS NULL OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_sequence WHERE seqrelid = r) THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-02289: sequence does not exist', ERRCODE = 'P0001';
  END IF;
  RETURN r;
END
$$;

CREATE OR REPLACE FUNCTION qk.nextval(seq text) RETURNS bigint
LANGUAGE sql VOLATILE AS $$ SELECT pg_catalog.nextval(qk.sequence_of(seq)) $$;

CREATE OR REPLACE FUNCTION qk.currval(seq text) RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  r regclass := qk.sequence_of(seq);
BEGIN
  RETURN pg_catalog.currval(r);
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RAISE EXCEPTION USING MESSAGE = 'ORA-08002: sequence ' || pg_catalog.upper(seq) || '.CURRVAL is not yet defined in this session',
                        ERRCODE = 'P0001';
END
$$;

CREATE OR REPLACE FUNCTION qk.setting(name text, fallback text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT coalesce(nullif(current_setting(name, true), ''), fallback) $$;

-- ---------------------------------------------------------------------------
-- Numbers and dates as text

-- A number as the server writes it without a format: no trailing zeros, no
-- leading zero before the decimal point, the session's decimal character.
CREATE OR REPLACE FUNCTION qk.txt(n numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN n IS NULL THEN NULL
              ELSE pg_catalog.replace(regexp_replace(regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.'), '^-?$', '0'),
                           '.', left(qk.setting('talvo.nls_numeric_characters', '.,'), 1)) END
$$;
CREATE OR REPLACE FUNCTION qk.txt(t text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(t, '') $$;
CREATE OR REPLACE FUNCTION qk.txt(b boolean) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN b THEN 'TRUE' WHEN NOT b THEN 'FALSE' END $$;

-- a || b || ...: NULLs are skipped; all NULL (or all empty) is NULL.
CREATE OR REPLACE FUNCTION qk.concat(VARIADIC parts text[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(array_to_string(parts, ''), '') $$;

-- Month and day names in the session's date language.
CREATE OR REPLACE FUNCTION qk.portuguese_names(s text, fmt text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  en text[] := ARRAY['JANUARY','FEBRUARY','MARCH','APRIL','MAY','JUNE','JULY','AUGUST','SEPTEMBER','OCTOBER','NOVEMBER','DECEMBER',
                     'SUNDAY','MONDAY','TUESDAY','WEDNESDAY','THURSDAY','FRIDAY','SATURDAY',
                     'JAN','FEB','MAR','APR','MAY','JUN','JUL','AUG','SEP','OCT','NOV','DEC','SUN','MON','TUE','WED','THU','FRI','SAT'];
  pt text[] := ARRAY['JANEIRO','FEVEREIRO','MARÇO','ABRIL','MAIO','JUNHO','JULHO','AGOSTO','SETEMBRO','OUTUBRO','NOVEMBRO','DEZEMBRO',
                     'DOMINGO','SEGUNDA-FEIRA','TERÇA-FEIRA','QUARTA-FEIRA','QUINTA-FEIRA','SEXTA-FEIRA','SÁBADO',
                     'JAN','FEV','MAR','ABR','MAI','JUN','JUL','AGO','SET','OUT','NOV','DEZ','DOM','SEG','TER','QUA','QUI','SEX','SÁB'];
  i int;
  out text := s;
BEGIN
  IF s IS NULL OR fmt !~* '(MON|DAY|DY)' THEN RETURN s; END IF;
  FOR i IN 1 .. array_length(en, 1) LOOP
    out := regexp_replace(out, '\m' || en[i] || '\M', pt[i], 'g');
    out := regexp_replace(out, '\m' || pg_catalog.initcap(en[i]) || '\M', pg_catalog.initcap(pt[i]), 'g');
    out := regexp_replace(out, '\m' || pg_catalog.lower(en[i]) || '\M', pg_catalog.lower(pt[i]), 'g');
  END LOOP;
  RETURN out;
END $$;

-- TO_CHAR(date, format): the server's format models (DD, MM, YYYY, HH24, MI,
-- SS, MON, MONTH, DAY, FM, ...) are PostgreSQL's too; names follow the
-- session's date language.
CREATE OR REPLACE FUNCTION qk.to_char(d timestamp, fmt text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT nullif(CASE WHEN pg_catalog.upper(qk.setting('talvo.nls_date_language', 'AMERICAN')) LIKE '%PORTUGUESE%'
                     THEN qk.portuguese_names(pg_catalog.to_char(d, fmt), fmt) ELSE pg_catalog.to_char(d, fmt) END, '')
$$;
CREATE OR REPLACE FUNCTION qk.txt(d timestamp) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT qk.to_char(d, qk.setting('talvo.nls_date_format', 'DD/MM/YYYY')) $$;
CREATE OR REPLACE FUNCTION qk.to_char(d timestamp) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT qk.txt(d) $$;
-- TO_CHAR(number, format): the number masks (9 0 . , D G FM S) are
-- PostgreSQL's; D and G take the session's characters.
CREATE OR REPLACE FUNCTION qk.to_char(n numeric, fmt text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT nullif(CASE WHEN fmt ~* '[DG]'
                     THEN pg_catalog.translate(pg_catalog.to_char(n, pg_catalog.translate(fmt, 'DdGg', '.,,.')::text), '.,',
                                    left(qk.setting('talvo.nls_numeric_characters', '.,') || ',', 2))
                     ELSE pg_catalog.to_char(n, fmt) END, '')
$$;
CREATE OR REPLACE FUNCTION qk.to_char(n numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT qk.txt(n) $$;
CREATE OR REPLACE FUNCTION qk.to_char(t text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(t, '') $$;

-- TO_NUMBER(text): the session's decimal character is read as the point;
-- anything else than a number raises ORA-01722.
CREATE OR REPLACE FUNCTION qk.to_number(t text) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  s text := btrim(t, E' \t');
  dec text := left(qk.setting('talvo.nls_numeric_characters', '.,'), 1);
BEGIN
  IF t IS NULL OR t = '' THEN RETURN NULL; END IF;
  IF dec <> '.' THEN s := pg_catalog.replace(s, dec, '.'); END IF;
  IF s !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-01722: invalid number', ERRCODE = '22P02';
  END IF;
  RETURN s::numeric;
END $$;
CREATE OR REPLACE FUNCTION qk.to_number(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;

-- TO_DATE(text [, format]): the session's date format by default.
CREATE OR REPLACE FUNCTION qk.to_date(t text, fmt text) RETURNS timestamp
LANGUAGE sql STABLE AS $$ SELECT CASE WHEN nullif(t, '') IS NULL THEN NULL ELSE to_timestamp(t, fmt)::timestamp(0) END $$;
CREATE OR REPLACE FUNCTION qk.to_date(t text) RETURNS timestamp
LANGUAGE sql STABLE AS $$ SELECT qk.to_date(t, qk.setting('talvo.nls_date_format', 'DD/MM/YYYY')) $$;
CREATE OR REPLACE FUNCTION qk.to_date(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;

-- ---------------------------------------------------------------------------
-- Text

CREATE OR REPLACE FUNCTION qk.substr(s text, pos numeric, len numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN len < 1 THEN NULL ELSE nullif(oracle.substr(s, pg_catalog.trunc(pos)::int, pg_catalog.trunc(len)::int), '') END
$$;
CREATE OR REPLACE FUNCTION qk.substr(s text, pos numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(oracle.substr(s, pg_catalog.trunc(pos)::int), '') $$;
CREATE OR REPLACE FUNCTION qk.substr(n numeric, pos numeric, len numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT qk.substr(qk.txt(n), pos, len) $$;
CREATE OR REPLACE FUNCTION qk.substr(n numeric, pos numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT qk.substr(qk.txt(n), pos) $$;

CREATE OR REPLACE FUNCTION qk.instr(s text, sub text, pos numeric DEFAULT 1, occurrence numeric DEFAULT 1) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT oracle.instr(s, sub, pg_catalog.trunc(pos)::int, pg_catalog.trunc(occurrence)::int)::numeric $$;
CREATE OR REPLACE FUNCTION qk.instr(n numeric, sub text, pos numeric DEFAULT 1, occurrence numeric DEFAULT 1) RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT qk.instr(qk.txt(n), sub, pos, occurrence) $$;

CREATE OR REPLACE FUNCTION qk.length(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(char_length(s), 0)::numeric $$;
CREATE OR REPLACE FUNCTION qk.length(n numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT qk.length(qk.txt(n)) $$;

CREATE OR REPLACE FUNCTION qk.upper(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.upper(s), '') $$;
CREATE OR REPLACE FUNCTION qk.lower(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.lower(s), '') $$;
CREATE OR REPLACE FUNCTION qk.initcap(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.initcap(s), '') $$;
CREATE OR REPLACE FUNCTION qk.ascii(s text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.ascii(nullif(s, ''))::numeric $$;
CREATE OR REPLACE FUNCTION qk.chr(n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.chr(pg_catalog.trunc(n)::int) $$;

-- TRIM/LTRIM/RTRIM with an optional set of characters.
CREATE OR REPLACE FUNCTION qk.trim(s text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(btrim(s, chars), '') $$;
CREATE OR REPLACE FUNCTION qk.ltrim(s text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.ltrim(s, chars), '') $$;
CREATE OR REPLACE FUNCTION qk.rtrim(s text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.rtrim(s, chars), '') $$;
CREATE OR REPLACE FUNCTION qk.trim(n numeric, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE AS $$ SELECT qk.trim(qk.txt(n), chars) $$;

-- REPLACE: a NULL search or replacement is the empty text.
CREATE OR REPLACE FUNCTION qk.replace(s text, search text, repl text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(CASE WHEN search IS NULL OR search = '' THEN s ELSE pg_catalog.replace(s, search, coalesce(repl, '')) END, '')
$$;
CREATE OR REPLACE FUNCTION qk.translate(s text, from_chars text, to_chars text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.translate(s, from_chars, to_chars), '') $$;

-- LPAD/RPAD: a length below one is NULL.
CREATE OR REPLACE FUNCTION qk.lpad(s text, len numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN len < 1 THEN NULL ELSE nullif(pg_catalog.lpad(s, pg_catalog.trunc(len)::int, fill), '') END $$;
CREATE OR REPLACE FUNCTION qk.rpad(s text, len numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN len < 1 THEN NULL ELSE nullif(pg_catalog.rpad(s, pg_catalog.trunc(len)::int, fill), '') END $$;
CREATE OR REPLACE FUNCTION qk.lpad(n numeric, len numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE AS $$ SELECT qk.lpad(qk.txt(n), len, fill) $$;
CREATE OR REPLACE FUNCTION qk.rpad(n numeric, len numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE AS $$ SELECT qk.rpad(qk.txt(n), len, fill) $$;

-- A number or a date given to a text function is read as its text, as Oracle
-- reads it (a search screen's UPPER(column) LIKE :p over a column of any
-- kind): the same functions for numbers and dates, through qk.txt.
CREATE OR REPLACE FUNCTION qk.upper(n numeric) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.upper(qk.txt(n)) $$;
CREATE OR REPLACE FUNCTION qk.upper(d timestamp) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.upper(qk.txt(d)) $$;
CREATE OR REPLACE FUNCTION qk.lower(n numeric) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.lower(qk.txt(n)) $$;
CREATE OR REPLACE FUNCTION qk.lower(d timestamp) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.lower(qk.txt(d)) $$;
CREATE OR REPLACE FUNCTION qk.initcap(n numeric) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.initcap(qk.txt(n)) $$;
CREATE OR REPLACE FUNCTION qk.initcap(d timestamp) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.initcap(qk.txt(d)) $$;
CREATE OR REPLACE FUNCTION qk.ltrim(n numeric, chars text DEFAULT ' ') RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.ltrim(qk.txt(n), chars) $$;
CREATE OR REPLACE FUNCTION qk.ltrim(d timestamp, chars text DEFAULT ' ') RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.ltrim(qk.txt(d), chars) $$;
CREATE OR REPLACE FUNCTION qk.rtrim(n numeric, chars text DEFAULT ' ') RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.rtrim(qk.txt(n), chars) $$;
CREATE OR REPLACE FUNCTION qk.rtrim(d timestamp, chars text DEFAULT ' ') RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.rtrim(qk.txt(d), chars) $$;
CREATE OR REPLACE FUNCTION qk.replace(n numeric, search text, repl text DEFAULT NULL) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.replace(qk.txt(n), search, repl) $$;
CREATE OR REPLACE FUNCTION qk.replace(d timestamp, search text, repl text DEFAULT NULL) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.replace(qk.txt(d), search, repl) $$;
CREATE OR REPLACE FUNCTION qk.translate(n numeric, from_chars text, to_chars text) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.translate(qk.txt(n), from_chars, to_chars) $$;
CREATE OR REPLACE FUNCTION qk.translate(d timestamp, from_chars text, to_chars text) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.translate(qk.txt(d), from_chars, to_chars) $$;
CREATE OR REPLACE FUNCTION qk.ascii(n numeric) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT qk.ascii(qk.txt(n)) $$;
CREATE OR REPLACE FUNCTION qk.ascii(d timestamp) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT qk.ascii(qk.txt(d)) $$;
CREATE OR REPLACE FUNCTION qk.substr(d timestamp, pos numeric, len numeric) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.substr(qk.txt(d), pos, len) $$;
CREATE OR REPLACE FUNCTION qk.substr(d timestamp, pos numeric) RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.substr(qk.txt(d), pos) $$;
CREATE OR REPLACE FUNCTION qk.instr(d timestamp, sub text, pos numeric DEFAULT 1, occurrence numeric DEFAULT 1) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT qk.instr(qk.txt(d), sub, pos, occurrence) $$;
CREATE OR REPLACE FUNCTION qk.length(d timestamp) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT qk.length(qk.txt(d)) $$;
CREATE OR REPLACE FUNCTION qk.trim(d timestamp, chars text DEFAULT ' ') RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.trim(qk.txt(d), chars) $$;
CREATE OR REPLACE FUNCTION qk.lpad(d timestamp, len numeric, fill text DEFAULT ' ') RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.lpad(qk.txt(d), len, fill) $$;
CREATE OR REPLACE FUNCTION qk.rpad(d timestamp, len numeric, fill text DEFAULT ' ') RETURNS text LANGUAGE sql STABLE AS $$ SELECT qk.rpad(qk.txt(d), len, fill) $$;

-- ---------------------------------------------------------------------------
-- Numbers

-- a / b / c: real division; a zero divisor raises the server's error. STABLE,
-- not IMMUTABLE: the planner divides constants of an immutable function while
-- it plans, so 1 / 0 would fail where no row ever asks for it (a filter's
-- test run with AND 1 = 0), which Oracle and the embedded file never divide.
CREATE OR REPLACE FUNCTION qk.div(a numeric, VARIADIC bs numeric[]) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  q numeric := a;
  b numeric;
BEGIN
  FOREACH b IN ARRAY bs LOOP
    IF q IS NULL OR b IS NULL THEN RETURN NULL; END IF;
    IF b = 0 THEN
      RAISE EXCEPTION USING MESSAGE = 'ORA-01476: divisor is equal to zero', ERRCODE = '22012';
    END IF;
    q := q / b;
  END LOOP;
  RETURN q;
END $$;

CREATE OR REPLACE FUNCTION qk.mod(m numeric, n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN n = 0 THEN m ELSE m - n * pg_catalog.trunc(m / n) END $$;
CREATE OR REPLACE FUNCTION qk.power(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.power(a, b) $$;

CREATE OR REPLACE FUNCTION qk.trunc(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.trunc(n) $$;
CREATE OR REPLACE FUNCTION qk.trunc(n numeric, digits numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.trunc(n, pg_catalog.trunc(digits)::int) $$;
CREATE OR REPLACE FUNCTION qk.round(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.round(n) $$;
CREATE OR REPLACE FUNCTION qk.round(n numeric, digits numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.round(n, pg_catalog.trunc(digits)::int) $$;

-- GREATEST/LEAST: NULL when any value is NULL.
CREATE OR REPLACE FUNCTION qk.greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT max(x) FROM unnest(v) x) END $$;
CREATE OR REPLACE FUNCTION qk.least(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT min(x) FROM unnest(v) x) END $$;

-- ---------------------------------------------------------------------------
-- Dates

-- The start of the unit a format names: DD/D (day), MM/MON/MONTH, YYYY/YEAR/Y,
-- Q, HH/HH24, MI; IW and DAY/DY (week from Monday / Sunday).
CREATE OR REPLACE FUNCTION qk.trunc(d timestamp, fmt text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  f text := pg_catalog.upper(btrim(fmt));
BEGIN
  IF d IS NULL THEN RETURN NULL; END IF;
  IF f IN ('DD', 'DDD', 'J') THEN RETURN date_trunc('day', d); END IF;
  IF f IN ('MM', 'MON', 'MONTH', 'RM') THEN RETURN date_trunc('month', d); END IF;
  IF f IN ('YYYY', 'YYY', 'YY', 'Y', 'YEAR', 'SYYYY', 'SYEAR') THEN RETURN date_trunc('year', d); END IF;
  IF f = 'Q' THEN RETURN date_trunc('quarter', d); END IF;
  IF f IN ('HH', 'HH12', 'HH24') THEN RETURN date_trunc('hour', d); END IF;
  IF f = 'MI' THEN RETURN date_trunc('minute', d); END IF;
  IF f IN ('IW') THEN RETURN date_trunc('week', d); END IF;
  IF f IN ('DAY', 'DY', 'D') THEN RETURN date_trunc('day', d) OPERATOR(pg_catalog.-) make_interval(days => extract(dow FROM d)::int); END IF;
  RAISE EXCEPTION USING MESSAGE = 'ORA-01898: too many precision specifiers', ERRCODE = '22007';
END $$;
CREATE OR REPLACE FUNCTION qk.trunc(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;
-- ROUND(date): to the nearest day (noon rounds up).
CREATE OR REPLACE FUNCTION qk.round(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d + interval '12 hours') $$;

-- ADD_MONTHS: the last day of a month goes to the last day of the other one.
CREATE OR REPLACE FUNCTION qk.add_months(d timestamp, n numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN d::date = (date_trunc('month', d) + interval '1 month - 1 day')::date
              THEN (date_trunc('month', d) + make_interval(months => pg_catalog.trunc(n)::int + 1) - interval '1 day') + (d OPERATOR(pg_catalog.-) date_trunc('day', d))
              ELSE d + make_interval(months => pg_catalog.trunc(n)::int) END
$$;
CREATE OR REPLACE FUNCTION qk.last_day(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$
  SELECT date_trunc('month', d) + interval '1 month - 1 day' + (d OPERATOR(pg_catalog.-) date_trunc('day', d))
$$;
-- MONTHS_BETWEEN: whole months when the days of the month are the same or
-- both are last days; otherwise the difference over months of 31 days.
CREATE OR REPLACE FUNCTION qk.months_between(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN extract(day FROM a) = extract(day FROM b)
                OR (a::date = qk.last_day(a)::date AND b::date = qk.last_day(b)::date)
              THEN ((extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b))::numeric
              ELSE ((extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b))::numeric
                   + (extract(epoch FROM (a OPERATOR(pg_catalog.-) date_trunc('month', a))) - extract(epoch FROM (b OPERATOR(pg_catalog.-) date_trunc('month', b))))::numeric
                     / (31 * 86400) END
$$;

-- Day arithmetic: d + n, n + d, d - n (n days, fractions to the second) and
-- d1 - d2 (a number of days).
CREATE OR REPLACE FUNCTION qk.date_plus_days(d timestamp, n numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT d + make_interval(secs => pg_catalog.round(n * 86400)::double precision) $$;
CREATE OR REPLACE FUNCTION qk.days_plus_date(n numeric, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT qk.date_plus_days(d, n) $$;
CREATE OR REPLACE FUNCTION qk.date_minus_days(d timestamp, n numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT qk.date_plus_days(d, -n) $$;
CREATE OR REPLACE FUNCTION qk.days_between(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM (a OPERATOR(pg_catalog.-) b)) / 86400 $$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace s ON s.oid = o.oprnamespace
                 WHERE s.nspname = 'qk' AND o.oprname = '+' AND o.oprleft = 'timestamp'::regtype) THEN
    CREATE OPERATOR qk.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = qk.date_plus_days, COMMUTATOR = OPERATOR(qk.+));
    CREATE OPERATOR qk.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = qk.date_minus_days);
    CREATE OPERATOR qk.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = qk.days_between);
  END IF;
END $$;

-- ---------------------------------------------------------------------------
-- Text compared with a number: the text is read as a number, as on the server.

CREATE OR REPLACE FUNCTION qk.num_eq_txt(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT a = qk.to_number(b) $$;
CREATE OR REPLACE FUNCTION qk.num_ne_txt(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT a <> qk.to_number(b) $$;
CREATE OR REPLACE FUNCTION qk.num_lt_txt(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT a < qk.to_number(b) $$;
CREATE OR REPLACE FUNCTION qk.num_le_txt(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT a <= qk.to_number(b) $$;
CREATE OR REPLACE FUNCTION qk.num_gt_txt(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT a > qk.to_number(b) $$;
CREATE OR REPLACE FUNCTION qk.num_ge_txt(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT a >= qk.to_number(b) $$;
CREATE OR REPLACE FUNCTION qk.txt_eq_num(a text, b numeric) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT qk.to_number(a) = b $$;
CREATE OR REPLACE FUNCTION qk.txt_ne_num(a text, b numeric) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT qk.to_number(a) <> b $$;
CREATE OR REPLACE FUNCTION qk.txt_lt_num(a text, b numeric) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT qk.to_number(a) < b $$;
CREATE OR REPLACE FUNCTION qk.txt_le_num(a text, b numeric) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT qk.to_number(a) <= b $$;
CREATE OR REPLACE FUNCTION qk.txt_gt_num(a text, b numeric) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT qk.to_number(a) > b $$;
CREATE OR REPLACE FUNCTION qk.txt_ge_num(a text, b numeric) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT qk.to_number(a) >= b $$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace s ON s.oid = o.oprnamespace
                 WHERE s.nspname = 'qk' AND o.oprname = '=' AND o.oprleft = 'numeric'::regtype) THEN
    CREATE OPERATOR qk.=  (LEFTARG = numeric, RIGHTARG = text, FUNCTION = qk.num_eq_txt);
    CREATE OPERATOR qk.<> (LEFTARG = numeric, RIGHTARG = text, FUNCTION = qk.num_ne_txt);
    CREATE OPERATOR qk.<  (LEFTARG = numeric, RIGHTARG = text, FUNCTION = qk.num_lt_txt);
    CREATE OPERATOR qk.<= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = qk.num_le_txt);
    CREATE OPERATOR qk.>  (LEFTARG = numeric, RIGHTARG = text, FUNCTION = qk.num_gt_txt);
    CREATE OPERATOR qk.>= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = qk.num_ge_txt);
    CREATE OPERATOR qk.=  (LEFTARG = text, RIGHTARG = numeric, FUNCTION = qk.txt_eq_num);
    CREATE OPERATOR qk.<> (LEFTARG = text, RIGHTARG = numeric, FUNCTION = qk.txt_ne_num);
    CREATE OPERATOR qk.<  (LEFTARG = text, RIGHTARG = numeric, FUNCTION = qk.txt_lt_num);
    CREATE OPERATOR qk.<= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = qk.txt_le_num);
    CREATE OPERATOR qk.>  (LEFTARG = text, RIGHTARG = numeric, FUNCTION = qk.txt_gt_num);
    CREATE OPERATOR qk.>= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = qk.txt_ge_num);
  END IF;
END $$;

-- A number matched with LIKE: the number's text (TO_CHAR) is matched, as on
-- the server ("CODIGO LIKE '%4'").
CREATE OR REPLACE FUNCTION qk.num_like_txt(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT qk.txt(a) LIKE b $$;
CREATE OR REPLACE FUNCTION qk.num_not_like_txt(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT qk.txt(a) NOT LIKE b $$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace s ON s.oid = o.oprnamespace
                 WHERE s.nspname = 'qk' AND o.oprname = '~~' AND o.oprleft = 'numeric'::regtype) THEN
    CREATE OPERATOR qk.~~  (LEFTARG = numeric, RIGHTARG = text, FUNCTION = qk.num_like_txt);
    CREATE OPERATOR qk.!~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = qk.num_not_like_txt);
  END IF;
END $$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA qk TO PUBLIC;
