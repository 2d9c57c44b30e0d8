#include "Base/Scripts/Systems/Pooling/PoolObject.h"

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "platform/scene/GameObject.h"

// Recorded at once, not at start: a clone handed out and returned within one frame, or one whose
// Managers object is missing, must not come back at zero scale.
void PoolObject::OnCreate() { initScale = transform().LocalScale(); }

void PoolObject::OnStart() {
  if (!Managers::Instance()) return;
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelFinish.AddListener(this, &PoolObject::OnLevelFinish);
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneStartedLoading.AddListener(this, &PoolObject::OnSceneStartedLoading);
  subscribed = true;
}

void PoolObject::OnDestroy() {
  if (!subscribed) return;
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelFinish.RemoveListener(this, &PoolObject::OnLevelFinish);
  if (SceneController* scenes = SceneController::Instance())
    scenes->OnSceneStartedLoading.RemoveListener(this, &PoolObject::OnSceneStartedLoading);
}

void PoolObject::OnLevelFinish() {
  if (PoolingSystem* pool = PoolingSystem::Instance()) transform().SetParent(&pool->transform(), true);
}

void PoolObject::OnSceneStartedLoading() {
  if (PoolingSystem* pool = PoolingSystem::Instance()) pool->DestroyAPS(&gameObject());
}
