-- What an administrator runs once, as a superuser, in the database that will
-- hold TALVO, before the program builds it there (quirmak-host init-db): the
-- Oracle functions (orafce can be created only by a superuser), the rights
-- that the program's role must not have, and the role TALVO_USER. The install
-- runs it too: as the program's role it changes nothing (orafce is there
-- already, and the block below needs a superuser); as a superuser it does the
-- administrator's part.
CREATE EXTENSION IF NOT EXISTS orafce;

-- Rights that the program's role must not have. A user's text (a list filter)
-- runs in a read-only transaction and may call only the functions that the
-- translator allows; besides that, the role itself cannot change settings
-- behind the routines' back (set_config: the session's company, user or
-- clock), send notifications, take advisory locks, use orafce's pipes, alerts,
-- files or dynamic SQL, nor end or cancel other sessions (a role may end the
-- sessions of its own role, that is, of every workstation). The program writes
-- its settings with SET and needs none of these.
--
-- Revoking a right from PUBLIC needs the owner of the function (a superuser),
-- so the block does nothing when the role that runs it is not one.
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
  REVOKE ALL ON SCHEMA dbms_pipe, dbms_alert, utl_file, dbms_sql FROM PUBLIC;
  -- The role that the libraries enable on their connections (SET ROLE
  -- TALVO_USER); the install grants it the use of the TALVO objects. The
  -- administrator grants it to the login role of each person who uses the
  -- system: GRANT talvo_user TO maria;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'talvo_user') THEN
    CREATE ROLE talvo_user NOLOGIN;
  END IF;
END
$$;
