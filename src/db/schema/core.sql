-- quenro.db: the accounts, and who owns what. Times are Unix seconds.
-- A `token` column holds the SHA-256 of the token, so a copy of this file signs nobody in.

-- An id is never given out twice, so a request that outlives its account can't act for the next one.
CREATE TABLE IF NOT EXISTS users(
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    name    TEXT UNIQUE NOT NULL,
    hash    TEXT NOT NULL,
    admin   INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL,
    email   TEXT
);

-- Accounts whose removal has begun: once a row is here, the account goes, at the next start if a crash cut it short.
-- `keep` is 1 when its folder is kept among the removed designers, 0 when it is deleted.
CREATE TABLE IF NOT EXISTS removals(
    user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    keep    INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS sessions(
    token   TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created INTEGER NOT NULL
);

-- Sign-ups that wait for their mailed link to be used.
CREATE TABLE IF NOT EXISTS pending(
    token   TEXT PRIMARY KEY,
    name    TEXT NOT NULL,
    email   TEXT NOT NULL,
    expires INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS resets(
    token   TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    expires INTEGER NOT NULL
);

-- Leads from a site's id to the designer whose database holds it.
CREATE TABLE IF NOT EXISTS sites(
    id      TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL
);
-- The list of accounts counts each one's sites.
CREATE INDEX IF NOT EXISTS sites_by_owner ON sites(user_id);

-- Part of the file's format. It grants nothing: only a site's owner may edit it.
CREATE TABLE IF NOT EXISTS shares(
    site    TEXT NOT NULL,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    PRIMARY KEY(site, user_id)
);

-- Here `site` is a published address, "owner/name".
CREATE TABLE IF NOT EXISTS domains(
    domain  TEXT PRIMARY KEY,
    site    TEXT NOT NULL,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE
);

-- What the assistant's calls have cost, for each account and UTC day.
CREATE TABLE IF NOT EXISTS spend_user(
    user_id INTEGER NOT NULL,
    day     TEXT NOT NULL,
    dollars REAL NOT NULL,
    PRIMARY KEY(user_id, day)
);

CREATE TABLE IF NOT EXISTS settings(
    key   TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- What the designers' large databases were all brought up to by a start, their schema and the steps beyond it, so that
-- the next start of the same version needn't look at them again.
CREATE TABLE IF NOT EXISTS designer_schemas(
    digest TEXT PRIMARY KEY
);
