/*
 * Imports the first animation of an assimp scene by resampling its channels at whole host frames.
 * ImportAnimation finds the time span of all keys, rounds it outwards to frames, and has
 * AnimateNode sample each channel whose node became an object. Samples are split into scaling,
 * rotation and translation components, reduced to constants where nothing changes, and handed to
 * the builder. The play control is set to the same frame range.
 */
#include "importers/animation_sampling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "importers/import_messages.h"
#include "importers/transform_parts.h"

namespace XSI::host::import {
namespace {

// assimp's stand-in when a file gives no rate.
constexpr double kDefaultTicksPerSecond = 25.0;

template <typename Key>
void WidenRange(const Key* keys, unsigned count, double& first, double& last) {
    // Looks at every key instead of just the ends; a channel without keys leaves the range as it
    // was.
    for (unsigned i = 0; i < count; ++i) {
        first = std::min(first, keys[i].mTime);
        last = std::max(last, keys[i].mTime);
    }
}

// The index of the last key at or before `time` (0 when all are after it).
template <typename Key>
unsigned KeyBefore(const Key* keys, unsigned count, double time) {
    // The binary search needs keys in ascending time. With keys at 0, 10 and 20, time 10 finds the
    // key at 20 as the first one after, so the result is index 1.
    const Key* after = std::upper_bound(keys, keys + count, time, [](double t, const Key& key) { return t < key.mTime; });
    return after == keys ? 0 : static_cast<unsigned>(after - keys - 1);
}

// Linear between keys; before the first and after the last the nearest key holds.
aiVector3D Sample(const aiVectorKey* keys, unsigned count, double time, const aiVector3D& rest) {
    // A channel may lack keys for one part of the transformation; the node's own value then stands
    // in.
    if (count == 0) return rest;
    const unsigned i = KeyBefore(keys, count, time);
    // Holds the last key after the end and the first key before the start. Past this line the next
    // key is strictly later than `time` and this one earlier, so the division below cannot be by
    // zero, even with several keys at the same time.
    if (i + 1 >= count || time <= keys[i].mTime) return keys[i].mValue;
    const double share = (time - keys[i].mTime) / (keys[i + 1].mTime - keys[i].mTime);
    return keys[i].mValue + (keys[i + 1].mValue - keys[i].mValue) * static_cast<ai_real>(share);
}

aiQuaternion Sample(const aiQuatKey* keys, unsigned count, double time, const aiQuaternion& rest) {
    if (count == 0) return rest;
    const unsigned i = KeyBefore(keys, count, time);
    if (i + 1 >= count || time <= keys[i].mTime) return keys[i].mValue;
    const double share = (time - keys[i].mTime) / (keys[i + 1].mTime - keys[i].mTime);
    aiQuaternion result;
    // Rotations are interpolated on the sphere, not component by component; normalising removes
    // the rounding drift from unit length.
    aiQuaternion::Interpolate(result, keys[i].mValue, keys[i + 1].mValue, static_cast<ai_real>(share));
    return result.Normalize();
}

// One component's keys; a component that never changes stays a constant.
TimedNumber Keyed(const std::vector<AnimKey>& keys) {
    // With no keys all_of is true without calling the lambda, so front() is not touched, and the
    // next line yields 0. The comparison is exact: the slightest difference keeps the component
    // animated.
    const bool constant = std::all_of(keys.begin(), keys.end(), [&](const AnimKey& key) { return key.value == keys.front().value; });
    if (constant) return TimedNumber(keys.empty() ? 0.0 : keys.front().value);
    TimedNumber number(keys.front().value);
    number.keys = keys;
    return number;
}

void AnimateNode(ImportContext& context, ObjectId object, const aiNode& node, const aiNodeAnim& channel, double firstFrame,
                 double lastFrame, double ticksPerSecond) {
    aiVector3D restScaling, restTranslation;
    aiQuaternion restRotation;
    // The rest pose is split once up front, as the fallback for parts of the channel that have no
    // keys.
    node.mTransformation.Decompose(restScaling, restRotation, restTranslation);
    // Nine lists, one per component: 0 to 2 scaling, 3 to 5 rotation, 6 to 8 translation.
    std::array<std::vector<AnimKey>, 9> keys;
    Vec3 previous{};
    // Both ends are included, and firstFrame is whole, so the steps fall on whole frames.
    for (double frame = firstFrame; frame <= lastFrame; ++frame) {
        // From frames to seconds to ticks, the unit of the key times and the inverse of the
        // conversion in ImportAnimation.
        const double time = frame / kFramesPerSecond * ticksPerSecond;
        const SrtParts parts = PartsOf(Sample(channel.mScalingKeys, channel.mNumScalingKeys, time, restScaling),
                                       Sample(channel.mRotationKeys, channel.mNumRotationKeys, time, restRotation),
                                       Sample(channel.mPositionKeys, channel.mNumPositionKeys, time, restTranslation),
                                       frame == firstFrame ? nullptr : &previous);
        // Kept for the next frame, whose PartsOf call receives it; the first frame has no
        // predecessor and passes nullptr.
        previous = parts.rotation;
        for (int i = 0; i < 3; ++i) {
            keys[i].push_back({frame, parts.scaling[i]});
            keys[3 + i].push_back({frame, parts.rotation[i]});
            keys[6 + i].push_back({frame, parts.translation[i]});
        }
    }
    LocalTransform local;
    for (int i = 0; i < 3; ++i) {
        local.scaling[i] = Keyed(keys[i]);
        local.rotation[i] = Keyed(keys[3 + i]);
        local.translation[i] = Keyed(keys[6 + i]);
    }
    context.builder.SetTransform(object, local);
}

}  // namespace

void ImportAnimation(ImportContext& context) {
    const aiScene& scene = context.scene;
    if (scene.mNumAnimations == 0) return;
    if (scene.mNumAnimations > 1) {
        Note(context.file, "the model has " + std::to_string(scene.mNumAnimations) + " animations; the first is imported");
    }
    const aiAnimation& animation = *scene.mAnimations[0];
    const double ticksPerSecond = animation.mTicksPerSecond > 0 ? animation.mTicksPerSecond : kDefaultTicksPerSecond;
    // The range starts inverted, infinity to minus infinity, so the first key sets both ends. If
    // it is still inverted after the loop, no channel had a key and there is nothing to import.
    double first = std::numeric_limits<double>::infinity(), last = -first;
    for (unsigned c = 0; c < animation.mNumChannels; ++c) {
        const aiNodeAnim& channel = *animation.mChannels[c];
        WidenRange(channel.mPositionKeys, channel.mNumPositionKeys, first, last);
        WidenRange(channel.mRotationKeys, channel.mNumRotationKeys, first, last);
        WidenRange(channel.mScalingKeys, channel.mNumScalingKeys, first, last);
    }
    if (first > last) return;
    // Whole frames that hold every key: a key between frames widens the range to the next one.
    const double firstFrame = std::floor(first / ticksPerSecond * kFramesPerSecond + 1e-9);
    // The 1e-9 absorbs rounding in the conversion: a last key computed as 24.0000000001 ends at
    // frame 24, not 25, while 47.2 still widens to 48.
    const double lastFrame = std::max(firstFrame, std::ceil(last / ticksPerSecond * kFramesPerSecond - 1e-9));
    for (unsigned c = 0; c < animation.mNumChannels; ++c) {
        const aiNodeAnim& channel = *animation.mChannels[c];
        const aiNode* node = scene.mRootNode ? scene.mRootNode->FindNode(channel.mNodeName) : nullptr;
        const auto object = context.nodeObjects.find(channel.mNodeName.C_Str());
        // Channels whose node is missing from the scene, or got no object in the import, are
        // skipped, though their keys still count towards the frame range.
        if (!node || object == context.nodeObjects.end()) continue;
        AnimateNode(context, object->second, *node, channel, firstFrame, lastFrame, ticksPerSecond);
    }
    // The third argument places the current frame at the start of the range.
    context.builder.SetPlayControl(firstFrame, lastFrame, firstFrame);
}

}  // namespace XSI::host::import
