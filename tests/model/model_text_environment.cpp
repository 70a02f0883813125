// The model names its objects with catalogue texts: the tests run with the
// compiled-in catalogue registered.
#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"

namespace {

class CatalogueEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
  }
  void TearDown() override { SetTextCatalogue(nullptr); }

 private:
  TextCatalogue catalogue_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new CatalogueEnvironment());

}  // namespace
