#pragma once
// The geometry bridge, its mesh side: everything the host side (bridge/src/mesh/host.hpp) calls of
// the mesh side, which calls nothing of the host. This header only gathers the parts, each
// declared in the header of the source that defines it. Meshes cross as opaque, move-only
// handles that own their mesh; arrays and texts lent for a call cross as std::span and
// std::string_view, and whatever the mesh side keeps of them it copies (a list given away as
// an rvalue, it takes over: make_*_taking); results are new std::vectors and records owned by
// the caller.
//
// Save: the host side makes a mesh from flat arrays (make_pointcloud, make_polymesh,
// make_tetmesh, make_unstructured_mesh) and adds its attributes one at a time
// (add_attrib_i8 .. add_attrib_f64, add_attrib_str). A refused attribute costs one warning
// line on standard output and is never reported to the caller:
//   Warning: failed to add attribute "Cd" at VERTEX, with error: WrongSize { expected_size: 8, given_size: 6 }
//
// Load: the host side's add function of the mesh's kind reads positions and topology without a
// copy (point_positions, face_indices and face_offsets, indices, ...), frees them in a mesh given
// away once read (release_positions, release_faces, release_indices), and walks each location with an AttribIter, reading every
// attribute through the export that its data_type names (get_data_i8 .. get_data_f64,
// get_data_str).
//
// Failures that reach the host side throw BridgeException with a fixed message: input that
// breaks a precondition of a constructor or an adder, AttribIter::next past the end ("Attribute
// not found"), MeshVariant::into_* of the wrong kind ("Mesh mismatch").
//
// The mesh model itself stays opaque here: its types are only declared.

#include "bridge/src/lib/attributes.hpp"    // TupleVecStr, Attribute, AttribIter
#include "bridge/src/lib/codes.hpp"         // AttribLocation, DataType, CellType, MeshTag, CookResultTag
#include "bridge/src/lib/construction.hpp"  // make_pointcloud .. make_unstructured_mesh
#include "bridge/src/lib/handles.hpp"       // PointCloud, PolyMesh, TetMesh, UnstructuredMesh
#include "bridge/src/lib/mesh_handle.hpp"   // detail::MeshHandle, what every handle offers
#include "bridge/src/lib/mesh_variant.hpp"  // NoMesh, MeshVariant
#include "bridge/src/lib/records.hpp"       // TupleVec, TupleView, BridgeValue, CookResult, BridgeException
