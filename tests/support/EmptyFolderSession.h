#pragma once
// A session whose BKD prefix is an empty temporary folder of its own: the tests write the BKD files
// they need there (with the project's schema) and open them through the session.
#include "db/Databases.h"
#include "settings/ModuleSettings.h"
#include "store/Store.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct EmptyFolderSession : ::testing::Test {
    QTemporaryDir dir;
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Store> store;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings.SQLK = fixture::embeddedPrefix(dir.path());
        db = std::make_unique<Databases>(settings, ui);
        store = std::make_unique<Store>(*db);
    }
};
