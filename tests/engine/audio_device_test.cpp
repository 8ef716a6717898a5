// Opening the sound device: with or without one, the sound libraries print nothing of their own.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/OpenALDevice.h"

namespace {

TEST(AudioDevice, OpensQuietlyWithOrWithoutASoundDevice) {
    testing::internal::CaptureStderr();
    std::unique_ptr<engine::AudioDevice> device = engine::OpenOpenALDevice();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    // Without a device the output still exists and renders nothing.
    EXPECT_NE(device, nullptr);
}

}  // namespace
