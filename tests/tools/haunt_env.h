// The installation tree that the build has mkdata write (HAUNT_TREE); each
// test works in it, reading only, with the core modules started and the
// game's recording hooks back in place, and leaves no table loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ko_core.h"

class haunt_test : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads level\haunt<variant>.txt, optionally with the archive in use.
  void load(int variant);
  // One game step of 10 ms.
  static void tick(int n = 1);
  static std::vector<std::string> boxes();
  static std::string level_name(int variant) { return "level\\haunt" + std::to_string(variant) + ".txt"; }

  static std::string tree_;
  char archive_name_[55] = "";
  bool with_archive_ = false;

 private:
  KO_CORE_SETUP core_setup_;
  std::string old_dir_;
};
