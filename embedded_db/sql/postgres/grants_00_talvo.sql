-- The rights of the role TALVO_USER, run last by every install and upgrade.
-- The libraries enable it on each of their connections (SET ROLE TALVO_USER
-- IDENTIFIED BY …, the server's SET ROLE talvo_user: membership decides, the
-- password is neither sent nor kept), and from then on the connection works
-- with the role's rights: the use of every TALVO schema and of qk, reading and
-- writing every table and view, the sequences and the routines. The role is
-- made by the administrator's script, who grants it to the login roles of the
-- people who use the system (GRANT talvo_user TO …); without it nothing is
-- granted here, and SET ROLE says that the role does not exist (ORA-01924).
DO $$
DECLARE
  esquema TEXT;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'talvo_user') THEN
    RETURN;
  END IF;
  FOR esquema IN
    SELECT nspname FROM pg_catalog.pg_namespace
     WHERE (nspname = 'qk' OR nspname ~ '^talvo(_[a-z]+)?$') AND nspowner = current_user::REGROLE
     ORDER BY nspname
  LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO talvo_user', esquema);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO talvo_user', esquema);
    EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO talvo_user', esquema);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO talvo_user', esquema);
  END LOOP;
END
$$;
