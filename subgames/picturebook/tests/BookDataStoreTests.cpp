/*
 * Tests the content table through its three ways in: the registered field names, the getters and a
 * copied store. Fill gives each cell clips whose number and names identify the book and language,
 * so a getter that reads the wrong cell shows up in the comparison.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/testing/TestWorld.h"
#include "subgames/picturebook/HGSBookDataStore.h"

namespace orvo::picturebook {
namespace {

class BookDataStoreTest : public engine::testing::WorldTest {
 protected:
  // The choice is static and would carry over from one test to the next, so it's reset both before
  // and after.
  void SetUp() override { HGSBookDataStore::ResetChoice(); }
  void TearDown() override { HGSBookDataStore::ResetChoice(); }

  // Gives every book and language one clip per paper, named after both.
  static void Fill(HGSBookDataStore& store) {
    for (int b = 0; b < kBookCount; ++b) {
      for (int l = 0; l < kLanguageCount; ++l) {
        auto& e = store.Entry(static_cast<HGSBookName>(b), static_cast<HGSLanguage>(l));
        e.Clips.clear();
        // Book b gets b + 1 clips: one for Bus, six for Tractor. The count tells the books apart
        // and the name also tells the languages apart, as in "BusCN0".
        for (int paper = 0; paper <= b; ++paper) {
          e.Clips.push_back(
              engine::audio::AudioClip::Placeholder(Name(b, l) + std::to_string(paper), 1.0 + paper));
        }
      }
    }
  }
  static std::string Name(int b, int l) {
    return std::string(kBookNames[static_cast<size_t>(b)]) +
           std::string(kLanguageNames[static_cast<size_t>(l)]);
  }
};

TEST_F(BookDataStoreTest, SixtyBookFieldsAndFourSharedClipsAreNamedInTheScene) {
  const auto* info = engine::TypeCatalogue::Instance().Find<HGSBookDataStore>();
  ASSERT_NE(info, nullptr);
  const auto names = HGSBookDataStore::BookFieldNames();
  EXPECT_EQ(names.size(), 60u);
  // A set drops duplicates, so an equal size proves that no two cells share a name.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 60u);
  // These names are spelled out by hand because BookFieldNames and the registration share a
  // helper; a change there would alter both sides and pass the loop below.
  for (const char* expected : {"BusCNBookCover", "BusCNBookBackground", "BusCNBookButtom", "BusCNPages",
                               "BusCNClips", "BusENBookCover", "HighSpeedTrainCNPages", "TractorENClips",
                               "FanShuClip", "HGSBMG", "ZhuanBi", "EnterGameClip"}) {
    EXPECT_NE(info->FindField(expected), nullptr) << expected;
  }
  for (const auto& name : names) EXPECT_NE(info->FindField(name), nullptr) << name;
}

TEST_F(BookDataStoreTest, GetBookDataGivesTheChosenBookInTheChosenLanguage) {
  auto* store = world.CreateWith<HGSBookDataStore>("Store");
  Fill(*store);
  for (int b = 0; b < kBookCount; ++b) {
    for (int l = 0; l < kLanguageCount; ++l) {
      HGSBookDataStore::BookName = static_cast<HGSBookName>(b);
      HGSBookDataStore::Language = static_cast<HGSLanguage>(l);
      const HGSBookData data = store->GetBookData();
      // Must be an ASSERT, since calling front() on an empty vector is undefined.
      ASSERT_EQ(data.Clips.size(), static_cast<size_t>(b + 1)) << Name(b, l);
      EXPECT_EQ(data.Clips.front()->name(), Name(b, l) + "0");
    }
  }
  // The per-book getters agree with the table.
  EXPECT_EQ(store->GetTractorData(HGSLanguage::EN).Clips.front()->name(), "TractorEN0");
  EXPECT_EQ(store->GetBusData(HGSLanguage::CN).Clips.front()->name(), "BusCN0");
  EXPECT_EQ(store->GetGarbageTruckData(HGSLanguage::EN).Clips.front()->name(), "GarbageTruckEN0");
}

// Uses the values just past each end of the enums. The table is filled first, so an empty Clips
// list can't simply come from an unset cell.
TEST_F(BookDataStoreTest, ValuesOutsideTheEnumsGiveAnEmptyRecord) {
  auto* store = world.CreateWith<HGSBookDataStore>("Store");
  Fill(*store);
  EXPECT_TRUE(store->GetData(static_cast<HGSBookName>(6), HGSLanguage::CN).Clips.empty());
  EXPECT_TRUE(store->GetData(static_cast<HGSBookName>(-1), HGSLanguage::EN).Clips.empty());
  EXPECT_TRUE(store->GetBusData(static_cast<HGSLanguage>(2)).Clips.empty());
  EXPECT_EQ(store->GetData(HGSBookName::Bus, static_cast<HGSLanguage>(2)).BookCover, nullptr);
}

// Clips are compared as shared pointers, so the copy must refer to the same clip objects and not
// to equal ones. All twelve cells are checked, plus one of the shared clips.
TEST_F(BookDataStoreTest, ACopiedStoreKeepsEveryBookField) {
  auto* store = world.CreateWith<HGSBookDataStore>("Store");
  Fill(*store);
  store->ZhuanBi = engine::audio::AudioClip::Placeholder("zhuanbi", 1.0);
  auto* copy = engine::Instantiate(*store);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, store);
  EXPECT_EQ(copy->ZhuanBi, store->ZhuanBi);
  for (int b = 0; b < kBookCount; ++b) {
    for (int l = 0; l < kLanguageCount; ++l) {
      const auto original = store->GetData(static_cast<HGSBookName>(b), static_cast<HGSLanguage>(l));
      const auto copied = copy->GetData(static_cast<HGSBookName>(b), static_cast<HGSLanguage>(l));
      EXPECT_EQ(copied.Clips, original.Clips) << Name(b, l);
    }
  }
}

// SetUp has already called ResetChoice, so these are the values it restores.
TEST_F(BookDataStoreTest, TheChoiceStartsAsChineseAndBus) {
  EXPECT_EQ(HGSBookDataStore::Language, HGSLanguage::CN);
  EXPECT_EQ(HGSBookDataStore::BookName, HGSBookName::Bus);
}

}  // namespace
}  // namespace orvo::picturebook
