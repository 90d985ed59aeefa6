#pragma once

#include <box2d/b2_body.h>

#include <memory>
#include <string>

namespace engine {
class Node;
} // namespace engine

namespace tavelorn::gameobjects {

/// What a physics body is, carried as the body's user data so that contact rules can tell the
/// bodies apart. Made only through GameObjectFactory, which keeps every object alive for the
/// run: bodies hold raw pointers to them, which weak_from_this() turns back into shared handles.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    virtual ~GameObject();

    /// The fixed code of the concrete kind (0 hero ... 16 glider).
    virtual int getEntityType() const = 0;

    /// The concrete class's run-time type name: the key of the contact tables.
    const std::string& getTypeName() const { return typeName_; }

    /// The node that shows the object, or null. Not owned: the node tree keeps it.
    engine::Node* getNode() const { return node_; }
    void setNode(engine::Node* node) { node_ = node; }

    /// Whether ContactListener::update moves and turns the node to follow the body.
    bool isSyncWithBody() const { return syncWithBody_; }
    void setSyncWithBody(bool sync) { syncWithBody_ = sync; }

    /// Set the first time a one-shot rule fires for the object (collected, crashed into).
    bool isConsumed() const { return consumed_; }
    void setConsumed(bool consumed) { consumed_ = consumed; }

    /// The body user data that names this object.
    b2BodyUserData toUserData();
    /// The object a body carries, or null when it carries none.
    static GameObject* fromBody(b2Body* body);

protected:
    explicit GameObject(std::string typeName) : typeName_(std::move(typeName)) {}

private:
    std::string typeName_;
    engine::Node* node_ = nullptr;
    bool syncWithBody_ = true;
    bool consumed_ = false;
};

} // namespace tavelorn::gameobjects
