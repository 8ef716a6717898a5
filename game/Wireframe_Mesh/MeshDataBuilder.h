#pragma once
// Rebuilds a mesh from prepared data and hands it to the mesh filter of its own object,
// once, at the first enabling that has data. The arrays are copied as they are.
#include <memory>

#include "engine/core/Runtime.h"
#include "game/Wireframe_Mesh/ProcessedMeshData.h"

class MeshDataBuilder : public engine::Component {
public:
    std::shared_ptr<const ProcessedMeshData> processedData;  // may be empty
    bool isInitialized = false;

    void OnEnable() override;
    void Start() override;

    // Builds again from the current data and replaces the filter's mesh.
    void ForceReprocess();
    void ApplyProcessedData();

private:
    void BuildIfNeeded();
};
