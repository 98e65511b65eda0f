#pragma once
// A source and a destination folder in a fresh temporary folder, for tests
// that copy entries between them; the fault plan is cleared after each test.

#include "framework/files/FaultPlan.h"
#include "framework/files/FolderItem.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace testing_support {

class CopyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(src());
        std::filesystem::create_directories(dst());
    }
    void TearDown() override { fw::testing::FaultPlan::clear(); }

    std::filesystem::path src() const { return tmp / "src"; }
    std::filesystem::path dst() const { return tmp / "dst"; }

    // Copies the entry at `from` into `into`; the copy's LastErrorCode.
    static int copy(const std::filesystem::path& from, const std::filesystem::path& into) {
        fw::Ref<fw::FolderItem> item = fw::FolderItem::at(from);
        item->CopyFileTo(fw::FolderItem::at(into));
        return item->LastErrorCode();
    }

    TempFolder tmp;
};

} // namespace testing_support
