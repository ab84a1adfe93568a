-- Rights that the program's role must not have. A user's text (a list filter)
-- runs in a read-only transaction and may call only the functions that the
-- translator allows; besides that, the role itself cannot change settings
-- behind the routines' back (set_config: the session's company, user or
-- clock), send notifications, take advisory locks, use orafce's pipes, alerts,
-- files or dynamic SQL, nor end or cancel other sessions (a role may end the
-- sessions of its own role, that is, of every workstation). The program writes
-- its settings with SET and needs none of these.
--
-- An administrator runs this as a superuser after admin_00_orafce.sql.
-- Revoking a right from PUBLIC needs the owner of the function (a superuser),
-- so the block does nothing when the role that runs it is not one: the
-- install runs it too, and it takes effect when a superuser installs.
DO $$
BEGIN
  IF NOT (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN
    RETURN;
  END IF;
  REVOKE EXECUTE ON FUNCTION pg_catalog.set_config(TEXT, TEXT, BOOLEAN) FROM PUBLIC;
  REVOKE EXECUTE ON FUNCTION pg_catalog.pg_notify(TEXT, TEXT) FROM PUBLIC;
  REVOKE EXECUTE ON FUNCTION pg_catalog.pg_terminate_backend(INTEGER, BIGINT) FROM PUBLIC;
  REVOKE EXECUTE ON FUNCTION pg_catalog.pg_cancel_backend(INTEGER) FROM PUBLIC;
  EXECUTE (SELECT string_agg(format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', p.oid::REGPROCEDURE), '; ')
             FROM pg_catalog.pg_proc p
            WHERE p.pronamespace = 'pg_catalog'::REGNAMESPACE
              AND (p.proname LIKE 'pg\_advisory\_%' OR p.proname LIKE 'pg\_try\_advisory\_%'));
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_extension WHERE extname = 'orafce') THEN
    REVOKE ALL ON SCHEMA dbms_pipe, dbms_alert, utl_file, dbms_sql FROM PUBLIC;
  END IF;
END
$$;
