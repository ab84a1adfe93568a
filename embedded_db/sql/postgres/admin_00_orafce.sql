-- What an administrator runs once, as a superuser, in the database that will
-- hold TALVO, before the program builds it (quirmak-host init-db): the Oracle
-- functions (orafce can be created only by a superuser), then the rights that
-- rights_00_revogacoes.sql takes away.
CREATE EXTENSION IF NOT EXISTS orafce;
