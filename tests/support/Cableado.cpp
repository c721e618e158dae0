#include "app/Comandos.h"

#include <gtest/gtest.h>

// Test programs that hold the whole program wire the main window's commands
// as main() does, before their first test.
namespace {
class Cableado : public ::testing::Environment {
public:
    void SetUp() override { EnlazarComandos(); }
};
::testing::Environment* const cableado = ::testing::AddGlobalTestEnvironment(new Cableado);
}  // namespace
