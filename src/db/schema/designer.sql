-- data.db: all that belongs to one designer. `site` is a project's id, times are Unix seconds, money is cents.
-- A `token` column holds the SHA-256 of the token, so a copy of this file signs nobody in.

CREATE TABLE IF NOT EXISTS settings(
    key   TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- Projects

-- `pages` to `shop` are what the list of projects shows of the body: the length of its `pages`, its `publish`, its
-- `share` as JSON text and whether it holds `"cart":true`; `bytes` is its length in bytes, which the storage quota
-- counts, where `size` counts characters; `forms_url` is the body's, where its published pages reach the server. A database from before them gets them, behind the body, when it is opened,
-- and with them the indexes that the list and the quota read instead of the rows.
CREATE TABLE IF NOT EXISTS projects(
    id      TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL,
    name    TEXT NOT NULL,
    saved   INTEGER NOT NULL,
    size    INTEGER GENERATED ALWAYS AS (LENGTH(body)) STORED,
    pages   INTEGER,  -- NULL until the body is summarised
    publish TEXT NOT NULL DEFAULT '',
    share   TEXT NOT NULL DEFAULT 'null',
    shop    INTEGER NOT NULL DEFAULT 0,
    bytes   INTEGER,   -- NULL until the body is summarised
    forms_url TEXT NOT NULL DEFAULT '',
    body    TEXT NOT NULL  -- last, so that reading the other columns doesn't walk its pages
);

CREATE TABLE IF NOT EXISTS versions(
    id         INTEGER PRIMARY KEY,
    project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    saved      INTEGER NOT NULL,
    user_id    INTEGER NOT NULL,
    size       INTEGER GENERATED ALWAYS AS (LENGTH(body)) STORED,
    body       TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS versions_by_project ON versions(project_id, id);

-- A version that a save wrote ahead of its project's body, in a transaction of its own so that none writes a large body
-- twice. The row goes with the body's transaction; where that failed, or a crash came first, the version goes too.
CREATE TABLE IF NOT EXISTS versions_ahead(
    version_id INTEGER PRIMARY KEY REFERENCES versions(id) ON DELETE CASCADE
);

-- The rows of a site's data tables, copied from its document on every save, for orders and search. `words` is what
-- the search index takes of the item; a database from before it gets it, empty, when it is opened.
CREATE TABLE IF NOT EXISTS items(
    site     TEXT NOT NULL,
    coll     TEXT NOT NULL,
    item     TEXT NOT NULL,
    name     TEXT NOT NULL,
    cents    INTEGER,
    currency TEXT NOT NULL,
    data     TEXT NOT NULL,
    words    TEXT NOT NULL DEFAULT '',
    PRIMARY KEY(site, coll, item)
);

-- The search index. A site's rows lie in a run of rowids of its own, from its number in `items_search_sites` times
-- 2^40 on, so that a search reads only its site's; `next` counts the rows the site has been given.
CREATE VIRTUAL TABLE IF NOT EXISTS items_search
    USING fts5(site UNINDEXED, coll UNINDEXED, item UNINDEXED, text, tokenize = 'trigram');
CREATE TABLE IF NOT EXISTS items_search_sites(
    id   INTEGER PRIMARY KEY AUTOINCREMENT,  -- never used again, so no site inherits another's rows
    site TEXT NOT NULL UNIQUE,
    next INTEGER NOT NULL DEFAULT 0
);

-- The sites whose copies of their tables may lag their document: `rows` is 1 while the rows of `items` may, and 0
-- while only the search index may. A row goes once its index is whole; each start makes good what one left.
CREATE TABLE IF NOT EXISTS items_stale(
    site TEXT PRIMARY KEY,
    rows INTEGER NOT NULL
);

-- An index from before the runs goes, and each site's is made whole again once the server serves, or at its first
-- search.
INSERT OR IGNORE INTO items_stale(site, rows)
    SELECT DISTINCT i.site, 0 FROM (SELECT 1 FROM sqlite_schema WHERE name = 'items_fts') CROSS JOIN items i;
DROP TABLE IF EXISTS items_fts;

-- What visitors leave

CREATE TABLE IF NOT EXISTS entries(
    id     INTEGER PRIMARY KEY,
    site   TEXT NOT NULL,
    form   TEXT NOT NULL,
    time   INTEGER NOT NULL,
    page   TEXT NOT NULL,
    fields TEXT NOT NULL,
    seen   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS entries_by_site ON entries(site, time);
-- `seen` lies behind `fields`, so without this, counting would read every entry to its end.
CREATE INDEX IF NOT EXISTS entries_unseen ON entries(site) WHERE seen = 0;

-- The entries by site and day, for the statistics, kept by the triggers below as `order_days` is kept of the orders.
CREATE TABLE IF NOT EXISTS entry_days(
    site TEXT NOT NULL,
    day  TEXT NOT NULL,
    n    INTEGER NOT NULL,
    PRIMARY KEY(site, day)
) WITHOUT ROWID;
INSERT INTO entry_days(site, day, n)
    SELECT e.site, date(e.time, 'unixepoch'), COUNT(*)
    FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND name = 'entry_added'))
        CROSS JOIN entries e
    GROUP BY 1, 2;
CREATE TRIGGER IF NOT EXISTS entry_added AFTER INSERT ON entries
BEGIN
    INSERT INTO entry_days(site, day, n) VALUES (new.site, date(new.time, 'unixepoch'), 1)
        ON CONFLICT DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER IF NOT EXISTS entry_moved AFTER UPDATE OF site, time ON entries
BEGIN
    UPDATE entry_days SET n = n - 1 WHERE site = old.site AND day = date(old.time, 'unixepoch');
    INSERT INTO entry_days(site, day, n) VALUES (new.site, date(new.time, 'unixepoch'), 1)
        ON CONFLICT DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER IF NOT EXISTS entry_deleted AFTER DELETE ON entries
BEGIN
    UPDATE entry_days SET n = n - 1 WHERE site = old.site AND day = date(old.time, 'unixepoch');
END;

CREATE TABLE IF NOT EXISTS likes(
    site    TEXT NOT NULL,
    exhibit INTEGER NOT NULL,
    who     TEXT NOT NULL,
    PRIMARY KEY(site, exhibit, who)
);

CREATE TABLE IF NOT EXISTS notes(
    id   INTEGER PRIMARY KEY,
    site TEXT NOT NULL,
    name TEXT NOT NULL,
    text TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS notes_by_site ON notes(site, id);

-- One counter for each site, day, kind and label. The statistics read one kind over a run of days, and a counter lies
-- in that order, with its count beside it: a period reads only its own rows, and a hit changes one row of one tree. A
-- database from before has its counters laid out so when it is opened (`lay_out_hits`).
CREATE TABLE IF NOT EXISTS hits(
    site  TEXT NOT NULL,
    day   TEXT NOT NULL,
    kind  TEXT NOT NULL,
    label TEXT NOT NULL,
    n     INTEGER NOT NULL,
    PRIMARY KEY(site, kind, day, label)
) WITHOUT ROWID;

-- The shop

CREATE TABLE IF NOT EXISTS orders(
    id       INTEGER PRIMARY KEY,
    site     TEXT NOT NULL,
    time     INTEGER NOT NULL,
    customer TEXT NOT NULL,
    lines    TEXT NOT NULL,
    cents    INTEGER NOT NULL,
    currency TEXT NOT NULL,
    status   TEXT NOT NULL,
    stripe   TEXT NOT NULL DEFAULT '',          -- the Checkout session
    back     TEXT NOT NULL DEFAULT '',          -- the page it was placed from
    seen     INTEGER NOT NULL DEFAULT 0,
    cust     INTEGER NOT NULL DEFAULT 0,        -- the shop customer, or 0 for a guest
    stage    TEXT NOT NULL DEFAULT 'received',
    tnote    TEXT NOT NULL DEFAULT '',          -- the shop's note to the buyer
    track    TEXT NOT NULL DEFAULT '',          -- the secret half of the tracking code
    staged   INTEGER NOT NULL DEFAULT 0,        -- when the stage or the note last changed
    held     INTEGER NOT NULL DEFAULT 0,        -- 1 while its pieces are taken out of the stock
    starting INTEGER NOT NULL DEFAULT 0,        -- 1 from placing a card order until it has its Checkout session
    settled  INTEGER NOT NULL DEFAULT 0         -- 1 once Stripe has reported its payment, whatever its status since
);
-- The statistics total the first, partial day of a period from this alone. It takes the place of an index of the first
-- two columns.
CREATE INDEX IF NOT EXISTS orders_by_time ON orders(site, time, status, cents, currency);
DROP INDEX IF EXISTS orders_by_site;
-- The owner's list shows the newest by number.
CREATE INDEX IF NOT EXISTS orders_by_number ON orders(site, id);
-- `seen` is in the index as well as its condition, so that counting prefers it to the wider ones.
CREATE INDEX IF NOT EXISTS orders_unseen ON orders(site, seen) WHERE seen = 0;
CREATE INDEX IF NOT EXISTS orders_starting ON orders(time) WHERE starting = 1;
CREATE INDEX IF NOT EXISTS orders_unpaid ON orders(time) WHERE status = 'awaiting payment';
-- The list of customers totals theirs from this alone, and a customer's newest come first by number. It takes the
-- place of an index of the first two columns.
CREATE INDEX IF NOT EXISTS orders_by_customer_totals ON orders(site, cust, id, status, cents, time, currency);
DROP INDEX IF EXISTS orders_by_customer;

-- The orders that the statistics count (neither unpaid nor cancelled), totalled by site, day and currency, so that a
-- period reads its days and not its orders. The triggers keep them with every write of an order, whatever makes it; a
-- database from before them counts the orders that it holds once, as the triggers come.
CREATE TABLE IF NOT EXISTS order_days(
    site     TEXT NOT NULL,
    day      TEXT NOT NULL,
    currency TEXT NOT NULL,
    n        INTEGER NOT NULL,
    cents    INTEGER NOT NULL,
    PRIMARY KEY(site, day, currency)
) WITHOUT ROWID;
INSERT INTO order_days(site, day, currency, n, cents)
    SELECT o.site, date(o.time, 'unixepoch'), o.currency, COUNT(*), SUM(o.cents)
    FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND name = 'order_placed'))
        CROSS JOIN orders o
    WHERE o.status IN ('paid', 'done', 'new')
    GROUP BY 1, 2, 3;
CREATE TRIGGER IF NOT EXISTS order_placed AFTER INSERT ON orders
    WHEN new.status IN ('paid', 'done', 'new')
BEGIN
    INSERT INTO order_days(site, day, currency, n, cents)
        VALUES (new.site, date(new.time, 'unixepoch'), new.currency, 1, new.cents)
        ON CONFLICT DO UPDATE SET n = n + 1, cents = cents + excluded.cents;
END;
CREATE TRIGGER IF NOT EXISTS order_changed AFTER UPDATE OF site, time, cents, currency, status ON orders
    WHEN old.status IN ('paid', 'done', 'new') OR new.status IN ('paid', 'done', 'new')
BEGIN
    UPDATE order_days SET n = n - 1, cents = cents - old.cents
        WHERE old.status IN ('paid', 'done', 'new')
            AND site = old.site AND day = date(old.time, 'unixepoch') AND currency = old.currency;
    INSERT INTO order_days(site, day, currency, n, cents)
        SELECT new.site, date(new.time, 'unixepoch'), new.currency, 1, new.cents
        WHERE new.status IN ('paid', 'done', 'new')
        ON CONFLICT DO UPDATE SET n = n + 1, cents = cents + excluded.cents;
END;
CREATE TRIGGER IF NOT EXISTS order_deleted AFTER DELETE ON orders
    WHEN old.status IN ('paid', 'done', 'new')
BEGIN
    UPDATE order_days SET n = n - 1, cents = cents - old.cents
        WHERE site = old.site AND day = date(old.time, 'unixepoch') AND currency = old.currency;
END;

CREATE TABLE IF NOT EXISTS stock(
    site TEXT NOT NULL,
    coll TEXT NOT NULL,
    item TEXT NOT NULL,
    n    INTEGER NOT NULL,
    PRIMARY KEY(site, coll, item)
);

CREATE TABLE IF NOT EXISTS shop_customers(
    id      INTEGER PRIMARY KEY AUTOINCREMENT,  -- never used again, so nobody inherits another's orders
    site    TEXT NOT NULL,
    email   TEXT NOT NULL,
    name    TEXT NOT NULL,
    phone   TEXT NOT NULL DEFAULT '',
    hash    TEXT NOT NULL,
    stripe  TEXT NOT NULL DEFAULT '',           -- "mode:id" of the Stripe customer
    created INTEGER NOT NULL,
    UNIQUE(site, email)
);
-- The owner's list shows the newest customers first.
CREATE INDEX IF NOT EXISTS shop_customers_by_site ON shop_customers(site, id);

CREATE TABLE IF NOT EXISTS shop_tokens(
    token    TEXT PRIMARY KEY,
    customer INTEGER NOT NULL REFERENCES shop_customers(id) ON DELETE CASCADE,
    created  INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS shop_tokens_by_customer ON shop_tokens(customer);

CREATE TABLE IF NOT EXISTS shop_resets(
    token    TEXT PRIMARY KEY,
    customer INTEGER NOT NULL REFERENCES shop_customers(id) ON DELETE CASCADE,
    expires  INTEGER NOT NULL
);

-- The chat

CREATE TABLE IF NOT EXISTS staff(
    id      INTEGER PRIMARY KEY,
    site    TEXT NOT NULL,
    name    TEXT NOT NULL,
    hash    TEXT NOT NULL,  -- "!owner" in the owner's row
    created INTEGER NOT NULL,
    UNIQUE(site, name)
);

-- For people who aren't staff, `wrote` is 1 once a message came from them, and `latest` the latest message from or to
-- them, or 0: both kept with each message. A database from before them gets them, filled from the messages, and their
-- indexes when it is opened.
CREATE TABLE IF NOT EXISTS chat_people(
    id       INTEGER PRIMARY KEY,
    site     TEXT NOT NULL,
    staff_id INTEGER,
    name     TEXT NOT NULL,
    created  INTEGER NOT NULL,
    seen     INTEGER NOT NULL DEFAULT 0,
    gone     INTEGER NOT NULL DEFAULT 0,
    cust     INTEGER NOT NULL DEFAULT 0,
    away     INTEGER NOT NULL DEFAULT 0,
    wrote    INTEGER NOT NULL DEFAULT 0,
    latest   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS chat_people_by_site ON chat_people(site, staff_id);

CREATE TABLE IF NOT EXISTS chat_tokens(
    token   TEXT PRIMARY KEY,
    person  INTEGER NOT NULL REFERENCES chat_people(id) ON DELETE CASCADE,
    created INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS chat_tokens_by_person ON chat_tokens(person);

CREATE TABLE IF NOT EXISTS chat_msgs(
    id      INTEGER PRIMARY KEY,
    site    TEXT NOT NULL,
    from_id INTEGER NOT NULL,
    to_id   INTEGER NOT NULL,
    text    TEXT NOT NULL,
    pic     TEXT NOT NULL DEFAULT '',
    time    INTEGER NOT NULL,
    seen    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS chat_msgs_to ON chat_msgs(site, to_id, id);
CREATE INDEX IF NOT EXISTS chat_msgs_from ON chat_msgs(site, from_id, id);
CREATE INDEX IF NOT EXISTS chat_msgs_between ON chat_msgs(site, from_id, to_id, id);
CREATE INDEX IF NOT EXISTS chat_msgs_by_site ON chat_msgs(site, id);
-- Counting a contact's unread messages reads only these. `seen` is in it so that the count prefers it.
CREATE INDEX IF NOT EXISTS chat_msgs_unread ON chat_msgs(site, from_id, to_id, seen) WHERE seen = 0;
-- How many of a site's people who aren't staff have written, kept with their `wrote`.
CREATE TABLE IF NOT EXISTS chat_writers(
    site TEXT PRIMARY KEY,
    n    INTEGER NOT NULL
);
-- The staff's list finds who has written to them unread from this.
CREATE INDEX IF NOT EXISTS chat_msgs_unread_to ON chat_msgs(site, to_id, from_id) WHERE seen = 0;
