/*
 * Turns prepared arrays into a mesh and gives it to the object's MeshFilter. Enabling and starting
 * share one guarded path, and the flag is set only after the hand-over, so a failed attempt is
 * tried again at the next callback.
 */
#include "game/Wireframe_Mesh/MeshDataBuilder.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

void MeshDataBuilder::OnEnable() { BuildIfNeeded(); }
void MeshDataBuilder::Start() { BuildIfNeeded(); }

void MeshDataBuilder::BuildIfNeeded() {
    // Missing data is passed over silently here; a direct ApplyProcessedData call logs it as an
    // error.
    if (!isInitialized && processedData) ApplyProcessedData();
}

void MeshDataBuilder::ForceReprocess() {
    // Cleared first, so if the rebuild returns early the next OnEnable may build again.
    isInitialized = false;
    ApplyProcessedData();
}

void MeshDataBuilder::ApplyProcessedData() {
    // Written without a format: an object's name may hold braces.
    if (!processedData) {
        engine::Log::Write(engine::LogLevel::Error,
                           "[MeshDataBuilder] No processed data assigned on " + gameObject().name() + "!");
        return;
    }
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        engine::Log::Write(engine::LogLevel::Error,
                           "[MeshDataBuilder] No MeshFilter component found on " + gameObject().name() + "!");
        return;
    }
    // Vertices first: the triangle indices and the colour count are checked against them.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(processedData->vertices);
    mesh->SetTriangles(processedData->triangles);
    mesh->SetColors32(processedData->colors);
    filter->SetMesh(std::move(mesh));
    isInitialized = true;
}
